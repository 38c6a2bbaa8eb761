#pragma once

// The few controls and services of the window, on Qt Widgets, behaving as
// the window's handlers expect: lists whose selection starts empty, a check
// list that reports each tick the user changes, drop-down lists of a few
// rows, flat glyph buttons, labels that fit their text and report clicks,
// the Yes/No question box, and the application object.

#include "window/Graphics.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStaticText>
#include <QToolButton>

#include <cstdint>
#include <memory>

// A list box: one entry selectable at a time, nothing selected until the
// user or the code selects something.
class TListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TListBox(QWidget* parent = nullptr);

    // Position of the selected entry, -1 when none is.
    int ItemIndex() const;
    void SetItemIndex(int i);
    // Position of the first entry equal to s, -1 when there is none.
    int IndexOf(const QString& s) const;
    void Delete(int i);

signals:
    // A context menu is asked for, by the right button, the Menu key or
    // Shift+F10; GlobalPos is where it should open.
    void ContextPopup(const QPoint& GlobalPos);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPoint PontoDoTeclado() const;
};

// A list with a tick box at the left of each item. ItemClick(Index) is
// raised after each change of a tick made by the user: a click in the tick
// box (each click of a double click counts) or the space bar, which first
// selects the top item when none is. Ticks changed from code raise nothing.
class TCheckListBox : public TListBox {
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)

public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    void Add(const QString& s);
    bool Checked(int i) const;
    void SetChecked(int i, bool marcado);
    int ItemHeight() const { return Altura; }
    void setItemHeight(int h);

signals:
    void ItemClick(int Index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool BotaoAbaixado = false;
    bool NaCaixaDeMarcar(int linha, const QPoint& p) const;
    void AlternaPeloUsuario(int linha);
    int Altura = 15;
};

// A drop-down list that opens as a list of about eight rows with a scroll
// bar, whatever the style would do, with rows of a fixed height.
class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);
    void showPopup() override;

private:
    const int Altura = 13; // pixels a row
};

// A flat button that shows a glyph and never takes the keyboard focus.
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString Glyph READ Glyph WRITE setGlyph)

public:
    explicit TSpeedButton(QWidget* parent = nullptr);
    QString Glyph() const { return Figura; }
    void setGlyph(const QString& caminho);

private:
    QString Figura;
};

// A label of one line of plain text, with a transparent background, that
// fits its size to its text and reports clicks.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);
    void SetCaption(const QString& s);
    std::intptr_t Tag = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void Click();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void Ajusta();
    void Prepara() const;
    mutable QStaticText Texto; // laid out once, for measuring and painting
    mutable bool Preparado = false;
};

// Loads Qt's own Portuguese (Brazil) texts, for the platform's standard
// menus and buttons, when they are installed; false when they are not.
bool CarregaTraducoesDoQt(QCoreApplication& app);

// Flags and answers of the question box.
inline constexpr int MB_YESNO = 4;
inline constexpr int MB_ICONQUESTION = 32;
inline constexpr int MB_DEFBUTTON2 = 256;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A modal Yes/No box ("&Sim", "&Não"), with the question icon and No as the
// default button when the flags ask for them. Returns IDYES or IDNO, or
// IDCANCEL when the box is closed without a button.
int MessageBox(QWidget* parent, const QString& texto, const QString& titulo, int flags);

// The application object: the first window created is the main one, and
// running shows it centred and handles events until it is closed. An error
// that escapes an event handler is shown in a box, and the program goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    // Names the program for the desktop and loads Qt's own Portuguese texts.
    void Initialize();
    // The caller owns the window; `referencia` points at it.
    template <typename TF>
    void CreateForm(std::unique_ptr<TF>& dono, TF*& referencia)
    {
        dono = std::make_unique<TF>();
        referencia = dono.get();
        if (!Principal)
            Principal = dono.get();
    }
    int Run();

    bool notify(QObject* receptor, QEvent* evento) override;

private:
    QPointer<QWidget> Principal;
};
