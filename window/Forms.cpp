#include "window/Forms.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTranslator>

// ---- TListBox --------------------------------------------------------------

namespace {
constexpr int kLinhasVisiveis = 8; // rows a drop-down list shows at once
} // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int TListBox::ItemIndex() const
{
    const QModelIndexList s = selectionModel()->selectedIndexes();
    return s.isEmpty() ? -1 : s.first().row();
}

void TListBox::SetItemIndex(int i)
{
    if (i < 0 || i >= count())
        selectionModel()->clear();
    else
        setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
}

int TListBox::IndexOf(const QString& s) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == s)
            return i;
    return -1;
}

void TListBox::Delete(int i)
{
    // Qt would select a neighbour of a deleted selected entry; a list box
    // is left with nothing selected instead.
    if (currentRow() == i || ItemIndex() == i)
        selectionModel()->clear();
    delete takeItem(i);
}

void TListBox::focusInEvent(QFocusEvent* e)
{
    // Qt makes the first item current when the list takes the focus by the
    // keyboard, which shows it as chosen; the list stays without one.
    const bool tinhaAtual = currentIndex().isValid();
    QListWidget::focusInEvent(e);
    if (!tinhaAtual && currentIndex().isValid() && ItemIndex() < 0)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void TListBox::contextMenuEvent(QContextMenuEvent* e)
{
    // From the keyboard the menu opens at the entry in use, not wherever the
    // mouse pointer happens to be.
    emit ContextPopup(e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : PontoDoTeclado());
    e->accept();
}

void TListBox::keyPressEvent(QKeyEvent* e)
{
    // Not every platform turns these keys into a context menu event; where
    // one does, the menu is already open and has taken the keyboard.
    const bool menu = e->key() == Qt::Key_Menu && e->modifiers() == Qt::NoModifier;
    const bool shiftF10 = e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier;
    if ((menu || shiftF10) && !QApplication::activePopupWidget()) {
        emit ContextPopup(PontoDoTeclado());
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

QPoint TListBox::PontoDoTeclado() const
{
    const int i = ItemIndex() >= 0 ? ItemIndex() : currentRow();
    const QPoint local = i >= 0 ? visualRect(model()->index(i, 0)).bottomLeft() : QPoint(0, 0);
    return viewport()->mapToGlobal(local);
}

// ---- TCheckListBox ---------------------------------------------------------

namespace {

// Fixed item height, and the item's full style option for hit tests.
class TDelegadoDaLista : public QStyledItemDelegate {
public:
    TDelegadoDaLista(const int& altura, QObject* parent) : QStyledItemDelegate(parent), Altura(altura) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), Altura);
    }

    QStyleOptionViewItem Opcao(QStyleOptionViewItem base, const QModelIndex& index) const
    {
        initStyleOption(&base, index);
        return base;
    }

private:
    const int& Altura;
};

} // namespace

TCheckListBox::TCheckListBox(QWidget* parent) : TListBox(parent)
{
    setItemDelegate(new TDelegadoDaLista(Altura, this));
    setUniformItemSizes(true);
}

void TCheckListBox::Add(const QString& s)
{
    // Not user-checkable for Qt: the ticks are changed here, so that each
    // click of a double click counts and each change is reported once.
    auto* item = new QListWidgetItem(s, this);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
}

bool TCheckListBox::Checked(int i) const
{
    return item(i)->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int i, bool marcado)
{
    item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

void TCheckListBox::setItemHeight(int h)
{
    Altura = h;
    doItemsLayout();
}

bool TCheckListBox::NaCaixaDeMarcar(int linha, const QPoint& p) const
{
    const QModelIndex index = model()->index(linha, 0);
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    base.rect = visualRect(index);
    const auto* delegado = static_cast<const TDelegadoDaLista*>(itemDelegate());
    const QStyleOptionViewItem opcao = delegado->Opcao(base, index);
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, this).contains(p);
}

void TCheckListBox::AlternaPeloUsuario(int linha)
{
    SetChecked(linha, !Checked(linha));
    emit ItemClick(linha);
}

void TCheckListBox::mousePressEvent(QMouseEvent* e)
{
    TListBox::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    BotaoAbaixado = true;
    const QPoint p = e->position().toPoint();
    const int linha = indexAt(p).row();
    if (linha >= 0 && NaCaixaDeMarcar(linha, p))
        AlternaPeloUsuario(linha);
}

void TCheckListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second click of a double click is a click like the first. Some
    // platforms deliver its press before the double click, some only the
    // double click: it counts once either way.
    if (!BotaoAbaixado)
        mousePressEvent(e);
}

void TCheckListBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        BotaoAbaixado = false;
    TListBox::mouseReleaseEvent(e);
}

void TCheckListBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Space || e->modifiers() != Qt::NoModifier) {
        TListBox::keyPressEvent(e);
        return;
    }
    if (count() == 0)
        return;
    if (ItemIndex() < 0)
        SetItemIndex(0);
    AlternaPeloUsuario(ItemIndex());
}

// ---- TComboBox -------------------------------------------------------------

namespace {

// Styles that open a drop-down list as a menu of every item ignore the
// number of visible rows; this one keeps the list.
class TEstiloDeLista : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retorno) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, retorno);
    }
};

} // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    setMaxVisibleItems(kLinhasVisiveis);
}

void TComboBox::showPopup()
{
    // The list, its rows and the style that keeps it are made on the first
    // opening, not at start-up: asking for the view would build it. One
    // style for all the lists; it draws as the application's style does.
    static QPointer<TEstiloDeLista> estilo;
    if (!estilo) {
        estilo = new TEstiloDeLista(QApplication::style()->name());
        estilo->setParent(qApp);
    }
    if (style() != estilo) {
        setStyle(estilo);
        view()->setItemDelegate(new TDelegadoDaLista(Altura, this));
    }
    QComboBox::showPopup();
}

// ---- TSpeedButton, TPanel, TLabel -----------------------------------------

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TSpeedButton::setGlyph(const QString& caminho)
{
    Figura = caminho;
    setIcon(QIcon(QPixmap::fromImage(LeBmp(caminho))));
}

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const QString& s)
{
    setText(s);
    Ajusta();
}

// Laying out text is the dear part of a label: it is done once, when the
// label is polished (just before it is first shown) or changed after that,
// and the layout serves both the size and the painting.
void TLabel::Ajusta()
{
    Preparado = false;
    if (testAttribute(Qt::WA_WState_Polished))
        adjustSize();
}

void TLabel::Prepara() const
{
    // setText() is not ours to watch, so a changed text is noticed here.
    if (Preparado && Texto.text() == text())
        return;
    Texto.setText(text());
    Texto.setTextFormat(Qt::PlainText);
    Texto.prepare(QTransform(), font());
    Preparado = true;
}

QSize TLabel::sizeHint() const
{
    Prepara();
    const QMargins m = contentsMargins();
    const QSizeF t = Texto.size();
    return QSize(qCeil(t.width()) + m.left() + m.right(),
                 std::max(qCeil(t.height()), fontMetrics().height()) + m.top() + m.bottom());
}

bool TLabel::event(QEvent* e)
{
    const bool r = QLabel::event(e);
    if (e->type() == QEvent::Polish) {
        Preparado = false;
        adjustSize();
    } else if (e->type() == QEvent::FontChange) {
        Ajusta();
    }
    return r;
}

void TLabel::paintEvent(QPaintEvent*)
{
    Prepara();
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawStaticText(contentsRect().topLeft(), Texto);
}

void TLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Click();
}

// ---- MessageBox ------------------------------------------------------------

namespace {

// Closing the box, or Escape, answers nothing rather than "No".
class TCaixaDeMensagem : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void closeEvent(QCloseEvent* e) override { QDialog::closeEvent(e); }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->matches(QKeySequence::Cancel))
            close();
        else
            QMessageBox::keyPressEvent(e);
    }
};

} // namespace

int MessageBox(QWidget* parent, const QString& texto, const QString& titulo, int flags)
{
    TCaixaDeMensagem caixa(parent);
    caixa.setWindowTitle(titulo);
    caixa.setText(texto);
    if (flags & MB_ICONQUESTION)
        caixa.setIcon(QMessageBox::Question);
    QAbstractButton* sim = caixa.addButton(QString::fromUtf8("&Sim"), QMessageBox::YesRole);
    QAbstractButton* nao = caixa.addButton(QString::fromUtf8("&Não"), QMessageBox::NoRole);
    caixa.setDefaultButton(static_cast<QPushButton*>((flags & MB_DEFBUTTON2) ? nao : sim));
    caixa.exec();
    if (caixa.clickedButton() == sim)
        return IDYES;
    return caixa.clickedButton() == nao ? IDNO : IDCANCEL;
}

// ---- TApplication ----------------------------------------------------------

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CarregaTraducoesDoQt(QCoreApplication& app)
{
    // A Windows folder carries them beside the program; an installed Qt
    // keeps them where it says.
    auto* traducao = new QTranslator(&app);
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    for (const QString& pasta : {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (traducao->load(pt, QStringLiteral("qtbase"), QStringLiteral("_"), pasta))
            return app.installTranslator(traducao);
    }
    delete traducao;
    return false;
}

void TApplication::Initialize()
{
    setApplicationName(QStringLiteral("Trevandor"));
    setApplicationVersion(QStringLiteral(TREVANDOR_VERSION));
    // Lets desktops find the installed entry and its icon for the window.
    setDesktopFileName(QStringLiteral("org.trevandor.Trevandor"));
    CarregaTraducoesDoQt(*this);
}

namespace {

// Centres the whole window, its frame included. The frame is known only
// once a window manager has framed the window, after it is shown: the
// window is placed with what is known before, then once more when the
// frame appears.
class TCentraliza : public QObject {
public:
    explicit TCentraliza(QWidget* janela) : QObject(janela), Janela(janela)
    {
        Centra();
        janela->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Move && Janela->frameGeometry() != Janela->geometry()) {
            Janela->removeEventFilter(this);
            Centra();
            deleteLater();
        }
        return false;
    }

private:
    void Centra()
    {
        if (const QScreen* tela = Janela->screen()) {
            QRect r = Janela->frameGeometry();
            r.moveCenter(tela->availableGeometry().center());
            Janela->move(r.topLeft());
        }
    }
    QWidget* Janela;
};

} // namespace

int TApplication::Run()
{
    if (Principal) {
        new TCentraliza(Principal);
        Principal->show();
    }
    return exec();
}

bool TApplication::notify(QObject* receptor, QEvent* evento)
{
    // What the platform does with an error raised in an event handler: its
    // message in a box, and the program goes on. An exception must not
    // leave a Qt event handler.
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        QMessageBox::critical(activeWindow(), applicationName(), QString::fromUtf8(e.what()));
    }
    return false;
}
