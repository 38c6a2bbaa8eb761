/*
 * Runs the main window, where the user picks a starting and a final unit, orders a route between
 * them, has it judged and sees a valid one drawn. The route lives in ListBoxORDEMPERCURSO: ticks
 * feed it, two commands reorder it, a suggestion replaces it, and validation and drawing read it
 * back. Ticks and list are separate state that the handlers keep in step. Strokes go straight onto
 * the map picture, so FormCreate copies it beforehand and RestauraMapa undoes them by putting that
 * copy back.
 */
#include "window/Unit1.h"

#include "print/LinhaDeTexto.h"
#include "print/Sugestoes.h"
#include "trip/JulgaPercurso.h"
#include "trip/SugereRotas.h"
#include "window/VerificaPercurso.h"
#include "ui_Unit1.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QWidgetAction>

TForm1* Form1 = nullptr;

namespace {

constexpr int kTamanhoRotulo = 11; // points
constexpr int kLarguraCaneta = 4;
constexpr int kMargemDoTitulo = 4; // around the title of the suggestions menu


} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    FormCreate();
}

TForm1::~TForm1()
{
    // The pointer may name another window by now, and only the one it names may clear it.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate()
{
    // Taken before any stroke, as every later restoration of the map starts from this copy.
    MapaOriginal.Assign(ui->ImageMAPA->Picture());

    ListaUF.clear();
    for (const char* sigla : SiglasDoCatalogo())
        ListaUF.push_back(std::make_unique<TUF>(sigla));

    ui->ComboBoxUFINI->clear();
    ui->ComboBoxUFFIM->clear();
    ui->CheckListBoxUFPERCURSO->clear();

    for (const std::unique_ptr<TUF>& U : ListaUF) {
        const QString sigla = QString::fromStdString(U->Sigla);
        ui->ComboBoxUFINI->addItem(sigla);
        ui->ComboBoxUFFIM->addItem(sigla);
        ui->CheckListBoxUFPERCURSO->Add(sigla);

        auto* rotulo = new TLabel(this);
        // Coordinates are relative to the map picture but the label is a child of the window, so
        // the picture's own position is added: with the picture at (10, 40), a unit at (200, 150)
        // gets its label at (210, 190).
        rotulo->move(ui->ImageMAPA->x() + U->Coordenada.X, ui->ImageMAPA->y() + U->Coordenada.Y);
        rotulo->SetCaption(sigla);
        rotulo->setAccessibleName(QStringLiteral("UF %1 no mapa").arg(sigla));
        QFont fonte = rotulo->font();
        fonte.setPointSize(kTamanhoRotulo);
        fonte.setBold(true);
        rotulo->setFont(fonte);
        // A raw address into ListaUF, which keeps ownership; rebuilding the list without the
        // labels would leave them pointing at freed units.
        rotulo->Tag = reinterpret_cast<std::intptr_t>(U.get());
        connect(rotulo, &TLabel::Click, this, &TForm1::clicaNaUFdoMapa);
        rotulo->raise();
    }

    // The panel has a window of its own on the platform, so the map and its
    // labels never cover it, however short the window is made.
    ui->PanelRESULTADO->raise();

    // A position in catalog order, not a sigla: adding or reordering units before it changes which
    // one is preselected.
    ui->ComboBoxUFINI->setCurrentIndex(22);
    ui->ComboBoxUFFIM->setCurrentIndex(0);
}

void TForm1::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The panel keeps to the bottom edge across the whole width.
    QLabel* painel = ui->PanelRESULTADO;
    // Only the panel's own height is kept: in a window 600 high, a panel of 40 goes to y = 560.
    painel->setGeometry(0, height() - painel->height(), width(), painel->height());
}

void TForm1::CheckListBoxUFPERCURSOItemClick(int Index)
{
    TCheckListBox* lista = ui->CheckListBoxUFPERCURSO;
    TListBox* rota = ui->ListBoxORDEMPERCURSO;
    const QString s = lista->item(Index)->text();
    // The search keeps each tick from adding a second copy: a unit already listed stays where the
    // user moved it, a new one goes to the end, and unticking removes it from wherever it stands.
    const int posicao = rota->IndexOf(s);
    if (lista->Checked(Index)) {
        if (posicao < 0)
            rota->addItem(s);
    } else if (posicao >= 0) {
        rota->Delete(posicao);
    }
}

void TForm1::BTNUFPRACIMAClick()
{
    TListBox* rota = ui->ListBoxORDEMPERCURSO;
    const int i = rota->ItemIndex();
    if (i > 0) {
        const QString s = rota->item(i)->text();
        // The copy goes in first and pushes the original one place down, hence i + 1 below. With
        // A, B, C and i = 2: A, C, B, C, then row 3 goes and A, C, B is left, with row 1 selected.
        rota->insertItem(i - 1, s);
        rota->Delete(i + 1);
        rota->SetItemIndex(i - 1);
    }
}

void TForm1::BTNUFPRABAIXOClick()
{
    TListBox* rota = ui->ListBoxORDEMPERCURSO;
    const int i = rota->ItemIndex();
    const int n = rota->count();
    // Leaves out both no selection (a negative index) and the last row, so i + 2 is at most n,
    // which appends.
    if (i >= 0 && i < n - 1) {
        const QString s = rota->item(i)->text();
        // The original still holds row i, so the copy goes past the next entry. With A, B, C and i
        // = 0: A, B, A, C, then row 0 goes and B, A, C is left, with row 1 selected.
        rota->insertItem(i + 2, s);
        rota->Delete(i);
        rota->SetItemIndex(i + 1);
    }
}

void TForm1::SpeedButton3Click()
{
    if (!Confirma(QString::fromUtf8("Confirma Limpar o Percurso selecionado ?")))
        return;
    EsvaziaPercurso();
    RestauraMapa();
}

bool TForm1::Confirma(const QString& pergunta)
{
    // Any answer but Yes counts as a refusal, a dismissed box included.
    return MessageBox(this, pergunta, QString::fromUtf8("Confirmação"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
           == IDYES;
}

void TForm1::EsvaziaPercurso()
{
    // Ticks changed from code raise no item-click event.
    TCheckListBox* lista = ui->CheckListBoxUFPERCURSO;
    for (int i = 0; i < lista->count(); ++i)
        lista->SetChecked(i, false);
    ui->ListBoxORDEMPERCURSO->clear();
}

void TForm1::clicaNaUFdoMapa()
{
    // Deliberately nothing: a click on a unit's label changes nothing.
}

void TForm1::MostraResposta(const QString& texto, TColor cor)
{
    QLabel* painel = ui->PanelRESULTADO;
    painel->setText(texto);
    QPalette p = painel->palette();
    // With no colour group given, the colour holds for the active, inactive and disabled states
    // alike.
    p.setColor(QPalette::WindowText, ParaQColor(cor));
    painel->setPalette(p);
}

void TForm1::RestauraMapa()
{
    TPicture& mapa = ui->ImageMAPA->Picture();
    mapa.Clear();
    mapa.Assign(MapaOriginal);
}

void TForm1::SpeedButton1Click()
{
    const std::string S = ui->ComboBoxUFINI->currentText().toStdString();
    const std::string F = ui->ComboBoxUFFIM->currentText().toStdString();
    TListBox* lista = ui->ListBoxORDEMPERCURSO;
    std::vector<std::string> route;
    route.reserve(static_cast<std::size_t>(lista->count()));
    for (int i = 0; i < lista->count(); ++i)
        route.push_back(lista->item(i)->text().toStdString());

    // The judge decides, and its answer is printed as the program prints it:
    // the rule's sentence, or the valid one, and the roads' notices.
    const TVeredito v = JulgaRegrasDoPercurso(S, F, route);
    const bool valido = v.Resultado == TResultado::Valido;
    MostraResposta(QString::fromStdString(LinhaDoPercurso(v)), valido ? clGreen : clRed);
    // Done for an invalid route too, so that the line of an earlier valid one does not stay beside
    // a refusal.
    RestauraMapa();
    ui->LabelAVISO->setText(QString::fromStdString(LinhaDeAvisos(v)));
    if (valido) {
        TCanvas& canvas = ui->ImageMAPA->Canvas();
        canvas.Pen.Width = kLarguraCaneta;
        canvas.Pen.Color = clRed;
        const TUF inicial(S);
        // The line runs from S through the listed units to F; with an empty list the loop draws
        // nothing and one stroke joins S to F.
        canvas.MoveTo(inicial.Coordenada);
        for (int i = 0; i < lista->count(); ++i) {
            const TUF uf(lista->item(i)->text().toStdString());
            canvas.LineTo(uf.Coordenada);
            canvas.MoveTo(uf.Coordenada);
        }
        const TUF final_(F);
        canvas.LineTo(final_.Coordenada);
    }
}

void TForm1::ListBoxORDEMPERCURSOContextPopup(const QPoint& GlobalPos)
{
    if (!MenuSugestoes) {
        MenuSugestoes = new QMenu(this);
        MenuSugestoes->setObjectName(QStringLiteral("MenuSugestoes"));
    }
    QMenu* menu = MenuSugestoes;
    // The menu object is reused, so the entries of the last opening, title included, are deleted
    // here before new ones are made.
    menu->clear();

    const std::string S = ui->ComboBoxUFINI->currentText().toStdString();
    const std::string F = ui->ComboBoxUFFIM->currentText().toStdString();
    const QString titulo = QString::fromStdString(TituloDasSugestoes(S, F));
    menu->setAccessibleName(titulo);

    // A title that every style draws; a section's text is not drawn by all.
    auto* cabecalho = new QWidgetAction(menu);
    auto* rotulo = new QLabel(titulo, menu);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    rotulo->setContentsMargins(kMargemDoTitulo, kMargemDoTitulo, kMargemDoTitulo, kMargemDoTitulo);
    // Not an entry, so disabled, but as readable as one.
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::Disabled, QPalette::WindowText, paleta.color(QPalette::Active, QPalette::WindowText));
    rotulo->setPalette(paleta);
    // The action takes ownership of the label, which therefore goes with it at the next clear().
    cabecalho->setDefaultWidget(rotulo);
    cabecalho->setEnabled(false);
    menu->addAction(cabecalho);
    menu->addSeparator();

    // Best first, with the estimate and what the truck meets at each border;
    // the highways and the date of their facts when the pointer rests.
    menu->setToolTipsVisible(true);
    const std::vector<TRota> rotas = SugereRotas(S, F);
    const std::vector<std::string> semPercurso = SemPercursoNecessario(S, F, rotas);
    // These lines take the place of the suggestions and are disabled, so there is nothing to pick.
    if (!semPercurso.empty()) {
        for (const std::string& linha : semPercurso)
            menu->addAction(QString::fromStdString(linha))->setEnabled(false);
    } else {
        // The width that counts is that of the screen where the menu opens; a point on no screen
        // gives null, and the window's own screen serves instead.
        const QScreen* tela = QGuiApplication::screenAt(GlobalPos);
        if (!tela)
            tela = screen();
        const int larguraMaxima = tela->availableGeometry().width() - 2 * menu->style()->pixelMetric(QStyle::PM_MenuHMargin)
            - 96; // the check column, the margins and the frame, generously
        for (std::size_t i = 0; i < rotas.size(); ++i) {
            const TRota& r = rotas[i];
            const TEntradaDeRota e = EntradaDaRota(S, F, r, i == 0);
            QFont fonte = menu->font();
            fonte.setBold(i == 0);
            // On a narrow screen the warnings shrink to their borders (the
            // pointer's hint keeps them whole): an entry wider than the
            // screen could not be picked.
            QString texto = QString::fromStdString(e.Texto);
            // Measured in the entry's own font: the first is bold and usually wider than the
            // menu's plain font would tell.
            if (QFontMetrics(fonte).horizontalAdvance(texto) > larguraMaxima)
                texto = QString::fromStdString(e.Curto);
            QAction* entrada = menu->addAction(texto);
            entrada->setFont(fonte);
            entrada->setToolTip(QString::fromStdString(e.Dica));
            // A copy for the lambda to keep, since popup() returns at once and `rotas` is gone
            // before an entry is picked.
            const TPercurso rota = r.Percurso;
            connect(entrada, &QAction::triggered, this, [this, rota] { AplicaPercursoSugerido(rota); });
        }
    }
    menu->popup(GlobalPos);
}

void TForm1::AplicaPercursoSugerido(const std::vector<std::string>& percurso)
{
    TListBox* rota = ui->ListBoxORDEMPERCURSO;
    // Asked before anything is touched, so a refusal leaves ticks, list and map as they were; an
    // empty list has nothing to lose and is filled unasked.
    if (rota->count() > 0 && !Confirma(QString::fromUtf8("Substituir o Percurso selecionado pelo sugerido ?")))
        return;
    EsvaziaPercurso();
    TCheckListBox* lista = ui->CheckListBoxUFPERCURSO;
    for (const std::string& s : percurso) {
        const QString sigla = QString::fromStdString(s);
        const int i = lista->IndexOf(sigla);
        // Ticking from code raises no click event, so the unit is added to the list below, once; a
        // sigla without a tick box still enters the route.
        if (i >= 0)
            lista->SetChecked(i, true);
        rota->addItem(sigla);
    }
    RestauraMapa();
}
