#pragma once

// Helpers for driving the real main window with Qt Test events.

#include "window/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

#include <cstring>
#include <ostream>

#include <functional>
#include <memory>

// Every wait for a condition ends by this bound.
inline constexpr int kEsperaMs = 5000;

struct Janela {
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();

    TCheckListBox* Marcas() const { return form->findChild<TCheckListBox*>("CheckListBoxUFPERCURSO"); }
    TListBox* Rota() const { return form->findChild<TListBox*>("ListBoxORDEMPERCURSO"); }
    QComboBox* Inicio() const { return form->findChild<QComboBox*>("ComboBoxUFINI"); }
    QComboBox* Fim() const { return form->findChild<QComboBox*>("ComboBoxUFFIM"); }
    QLabel* Painel() const { return form->findChild<QLabel*>("PanelRESULTADO"); }
    QLabel* Aviso() const { return form->findChild<QLabel*>("LabelAVISO"); }
    TColor CorDoPainel() const { return ParaTColor(Painel()->palette().color(QPalette::WindowText)); }
    TImage* Mapa() const { return form->findChild<TImage*>("ImageMAPA"); }
    TSpeedButton* Botao(const char* nome) const { return form->findChild<TSpeedButton*>(nome); }

    bool Mostra()
    {
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }

    int Linha(const QString& sigla) const { return Marcas()->IndexOf(sigla); }

    // Where the item's tick box is drawn.
    QPoint CaixaDeMarcar(int linha) const
    {
        TCheckListBox* l = Marcas();
        QStyleOptionViewItem opt;
        opt.initFrom(l->viewport());
        opt.rect = l->visualItemRect(l->item(linha));
        opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        opt.text = l->item(linha)->text();
        return l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, l).center();
    }
    QPoint TextoDoItem(int linha) const
    {
        const QRect r = Marcas()->visualItemRect(Marcas()->item(linha));
        return QPoint(r.left() + 40, r.center().y());
    }

    // Clicks go through the window, as the windowing system sends them:
    // a double click is press, release, press, release, and Qt makes of the
    // second press what it makes of a real one.
    void ClicaNaLista(QPoint p, bool duplo = false)
    {
        const QPoint naJanela = Marcas()->viewport()->mapTo(form.get(), p);
        if (duplo)
            QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, naJanela);
        else
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, naJanela);
    }
    void ClicaNaMarca(const QString& sigla) { ClicaNaLista(CaixaDeMarcar(Linha(sigla))); }
    void Marca(std::initializer_list<const char*> siglas)
    {
        for (const char* s : siglas)
            ClicaNaMarca(s);
    }

    QStringList ItensDaRota() const
    {
        QStringList r;
        for (int i = 0; i < Rota()->count(); ++i)
            r << Rota()->item(i)->text();
        return r;
    }

    void Clica(const char* botao) { QTest::mouseClick(Botao(botao), Qt::LeftButton); }
    void Valida() { Clica("SpeedButton1"); }
    void Escolhe(const char* inicio, const char* fim)
    {
        Inicio()->setCurrentText(inicio);
        Fim()->setCurrentText(fim);
    }

    // Runs `acao`, which may open a modal box, and answers the box from
    // inside its loop: "&Sim", "&Não", or an empty text to close it without
    // a button. `olha` sees the box first. The waiting is bounded, the timer
    // dies with this call, and the box is always closed, so nothing outlives
    // it and a test that fails cannot leave a box open.
    struct Caixa {
        bool apareceu = false;
        QString titulo, texto;
    };
    static Caixa Responde(const std::function<void()>& acao, const QString& resposta,
                          const std::function<void(QMessageBox*)>& olha = {})
    {
        Caixa c;
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QMessageBox* caixa = nullptr;
            c.apareceu = QTest::qWaitFor(
                [&] { return (caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr; },
                kEsperaMs);
            if (!caixa)
                return;
            c.titulo = caixa->windowTitle();
            c.texto = caixa->text();
            if (olha)
                olha(caixa);
            for (QAbstractButton* b : caixa->buttons())
                if (!resposta.isEmpty() && b->text() == resposta) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            caixa->close();
        });
        vigia.start(0);
        acao();
        return c;
    }

    // Presses the clear button and answers its question.
    QString LimpaRespondendo(const QString& resposta)
    {
        const Caixa c = Responde([&] { Clica("SpeedButton3"); }, resposta);
        return c.titulo + "|" + c.texto;
    }

    // ---- the suggestions menu of the route list ----

    // Opens it with the right button, through the window as a windowing
    // system would send the click; null when it did not open in time.
    QMenu* AbreMenuComOBotaoDireito()
    {
        const QPoint p = Rota()->viewport()->mapTo(form.get(), QPoint(20, 20));
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, p);
        return MenuAberto();
    }
    static QMenu* MenuAberto()
    {
        QMenu* m = nullptr;
        const bool abriu = QTest::qWaitFor(
            [&] { return (m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr && m->isVisible(); },
            kEsperaMs);
        return abriu ? m : nullptr;
    }
    // The entries below the title, enabled or not.
    static QList<QAction*> Entradas(QMenu* m)
    {
        QList<QAction*> r;
        for (QAction* a : m->actions())
            if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a))
                r << a;
        return r;
    }
    static QStringList Textos(const QList<QAction*>& acoes)
    {
        QStringList r;
        for (QAction* a : acoes)
            r << a->text();
        return r;
    }
    static QString Titulo(QMenu* m)
    {
        for (QAction* a : m->actions())
            if (auto* w = qobject_cast<QWidgetAction*>(a))
                if (auto* l = qobject_cast<QLabel*>(w->defaultWidget()))
                    return l->text();
        return {};
    }
    static void EscolheComOMouse(QMenu* m, QAction* a)
    {
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
    }

    QStringList Marcadas() const
    {
        QStringList r;
        for (int i = 0; i < Marcas()->count(); ++i)
            if (Marcas()->Checked(i))
                r << Marcas()->item(i)->text();
        return r;
    }
};

// Readable failures: Qt's strings as text, not as arrays of code units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Images equal pixel for pixel; Qt compares indexed images a pixel at a
// time through their palettes, far too slowly for thousands of looks.
inline bool MesmaImagem(const QImage& a, const QImage& b)
{
    if (a.cacheKey() == b.cacheKey())
        return true;
    if (a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable())
        return false;
    const qsizetype n = qsizetype(a.width()) * a.depth() / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(n)) != 0)
            return false;
    return true;
}
