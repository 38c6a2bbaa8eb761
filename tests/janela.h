#pragma once

// Helpers for driving the real main window with Qt Test events.

#include "window/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

struct Janela {
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();

    TCheckListBox* Marcas() const { return form->findChild<TCheckListBox*>("CheckListBoxUFPERCURSO"); }
    TListBox* Rota() const { return form->findChild<TListBox*>("ListBoxORDEMPERCURSO"); }
    QComboBox* Inicio() const { return form->findChild<QComboBox*>("ComboBoxUFINI"); }
    QComboBox* Fim() const { return form->findChild<QComboBox*>("ComboBoxUFFIM"); }
    TPanel* Painel() const { return form->findChild<TPanel*>("PanelRESULTADO"); }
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
            r << Rota()->Item(i);
        return r;
    }

    void Clica(const char* botao) { QTest::mouseClick(Botao(botao), Qt::LeftButton); }
    void Valida() { Clica("SpeedButton1"); }
    void Escolhe(const char* inicio, const char* fim)
    {
        Inicio()->setCurrentText(inicio);
        Fim()->setCurrentText(fim);
    }

    // Presses the clear button and answers its question: "&Sim", "&Não",
    // or an empty text to close the box without a button.
    QString LimpaRespondendo(const QString& resposta)
    {
        QString texto, titulo;
        std::function<void()> responde = [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa) {
                QTimer::singleShot(5, responde);
                return;
            }
            texto = caixa->text();
            titulo = caixa->windowTitle();
            if (resposta.isEmpty()) {
                caixa->close();
                return;
            }
            for (QAbstractButton* b : caixa->buttons())
                if (b->text() == resposta)
                    QTest::mouseClick(b, Qt::LeftButton);
        };
        QTimer::singleShot(0, responde);
        Clica("SpeedButton3");
        return titulo + "|" + texto;
    }
};
