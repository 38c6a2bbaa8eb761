#include "janela.h"

#include "trip/SugerePercursos.h"
#include "window/VerificaPercurso.h"

#include <QAccessible>
#include <QPushButton>
#include <QFile>
#include <QResource>
#include <QScrollBar>
#include <QScreen>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kInicial = QString::fromUtf8("Resposta da validação");
const QString kValido = QString::fromUtf8("O Percurso informado é VÁLIDO !");
constexpr QRgb kVermelho = 0xFFFF0000;

class Tela : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(j.Mostra()); }
    Janela j;
};

// ---- start-up --------------------------------------------------------------

TEST_F(Tela, EstadoInicial)
{
    EXPECT_EQ(j.form->windowTitle(), "Trevandor");
    EXPECT_EQ(j.form->size(), QSize(925, 674));
    EXPECT_FALSE(j.form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(j.form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(j.form->windowFlags() & Qt::WindowSystemMenuHint);

    EXPECT_EQ(j.Inicio()->currentText(), "RS");
    EXPECT_EQ(j.Fim()->currentText(), "AC");
    for (QAbstractItemModel* m : {j.Inicio()->model(), static_cast<QAbstractItemModel*>(j.Marcas()->model())}) {
        ASSERT_EQ(m->rowCount(), 27);
        EXPECT_EQ(m->index(0, 0).data().toString(), "AC");
        EXPECT_EQ(m->index(14, 0).data().toString(), "PB");
        EXPECT_EQ(m->index(15, 0).data().toString(), "PE");
        EXPECT_EQ(m->index(26, 0).data().toString(), "TO");
    }
    EXPECT_EQ(j.Fim()->count(), 27);
    EXPECT_FALSE(j.Inicio()->isEditable());
    for (int i = 0; i < 27; ++i)
        EXPECT_FALSE(j.Marcas()->Checked(i));
    EXPECT_EQ(j.Marcas()->ItemIndex(), -1);
    EXPECT_EQ(j.Rota()->count(), 0);
    EXPECT_EQ(j.Rota()->ItemIndex(), -1);
    EXPECT_EQ(j.Painel()->text(), kInicial);
    EXPECT_TRUE(j.Painel()->font().bold());
    EXPECT_EQ(j.Mapa()->Picture().Bitmap(), j.form->Original().Bitmap());
    EXPECT_EQ(j.Mapa()->Picture().Bitmap().size(), QSize(640, 605));
}

TEST_F(Tela, NenhumItemEscolhidoAoReceberOFocoPeloTeclado)
{
    // Tab goes check list, route list, start, final; neither list shows a
    // chosen item on the way.
    j.form->activateWindow();
    j.Marcas()->setFocus(Qt::TabFocusReason);
    QWidget* esperados[] = {j.Rota(), j.Inicio(), j.Fim(), j.Marcas()};
    for (QWidget* w : esperados) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }
    EXPECT_FALSE(j.Marcas()->currentIndex().isValid());
    EXPECT_FALSE(j.Rota()->currentIndex().isValid());
    EXPECT_EQ(j.Marcas()->ItemIndex(), -1);
}

TEST_F(Tela, ControlesNoLugar)
{
    const struct {
        const char* nome;
        QRect lugar;
    } controles[] = {
        {"CheckListBoxUFPERCURSO", {8, 112, 76, 416}}, {"ListBoxORDEMPERCURSO", {96, 192, 100, 336}},
        {"BTNUFPRACIMA", {204, 272, 23, 22}},           {"BTNUFPRABAIXO", {204, 304, 23, 22}},
        {"SpeedButton1", {204, 360, 23, 22}},           {"ComboBoxUFINI", {48, 32, 91, 21}},
        {"ComboBoxUFFIM", {48, 58, 91, 21}},            {"PanelRESULTADO", {0, 624, 925, 50}},
        {"ImageMAPA", {272, 8, 640, 605}},              {"SpeedButton3", {200, 506, 23, 22}},
    };
    for (const auto& c : controles) {
        QWidget* w = j.form->findChild<QWidget*>(c.nome);
        ASSERT_NE(w, nullptr) << c.nome;
        EXPECT_EQ(w->geometry(), c.lugar) << c.nome;
    }
    const struct {
        const char* nome;
        QPoint canto;
        const char* texto;
    } rotulos[] = {{"Label1", {8, 34}, "UF Ini"}, {"Label2", {8, 60}, "UF Fim"},
                   {"Label3", {96, 176}, "Ordem do Percurso"}, {"Label4", {8, 96}, "Selecionar UF"}};
    for (const auto& r : rotulos) {
        auto* l = j.form->findChild<TLabel*>(r.nome);
        ASSERT_NE(l, nullptr) << r.nome;
        EXPECT_EQ(l->pos(), r.canto) << r.nome;
        EXPECT_EQ(l->text(), r.texto);
    }
    for (const char* b : {"BTNUFPRACIMA", "BTNUFPRABAIXO", "SpeedButton1", "SpeedButton3"}) {
        EXPECT_FALSE(j.Botao(b)->icon().isNull()) << b;
        EXPECT_TRUE(j.Botao(b)->text().isEmpty()) << b;
        EXPECT_EQ(j.Botao(b)->focusPolicy(), Qt::NoFocus) << b;
    }
    EXPECT_EQ(j.Marcas()->visualItemRect(j.Marcas()->item(0)).height(), 15);
}

TEST_F(Tela, PainelAcompanhaABordaDeBaixo)
{
    j.form->resize(1100, 760);
    EXPECT_TRUE(QTest::qWaitFor([&] { return j.Painel()->geometry() == QRect(0, 710, 1100, 50); }, kEsperaMs))
        << j.Painel()->geometry().y();
    EXPECT_EQ(j.Mapa()->geometry(), QRect(272, 8, 640, 605));
    EXPECT_EQ(j.Marcas()->geometry(), QRect(8, 112, 76, 416));
}

TEST_F(Tela, RotulosDoMapa)
{
    const QList<TLabel*> todos = j.form->findChildren<TLabel*>(QString(), Qt::FindDirectChildrenOnly);
    QList<TLabel*> rotulos;
    for (TLabel* l : todos)
        if (!l->objectName().startsWith("Label"))
            rotulos << l;
    ASSERT_EQ(rotulos.size(), 27);
    for (TLabel* l : rotulos) {
        const auto* uf = reinterpret_cast<const TUF*>(l->Tag);
        ASSERT_NE(uf, nullptr);
        EXPECT_EQ(QString::fromStdString(uf->Sigla), l->text());
        bool doCatalogo = false;
        for (const auto& u : j.form->Catalogo())
            doCatalogo = doCatalogo || u.get() == uf;
        EXPECT_TRUE(doCatalogo) << l->text().toStdString();
        EXPECT_EQ(l->pos(), QPoint(272 + uf->Coordenada.X, 8 + uf->Coordenada.Y));
        EXPECT_TRUE(l->font().bold());
        EXPECT_EQ(l->font().pointSize(), 11);
        EXPECT_EQ(l->size(), l->sizeHint()) << "fitted to its text";
        // Above the map: the label is what is under its own middle.
        EXPECT_EQ(j.form->childAt(l->geometry().center()), l) << l->text().toStdString();
    }
    const std::pair<const char*, QPoint> cantos[] = {
        {"AC", {332, 228}}, {"RS", {592, 538}}, {"DF", {672, 308}}, {"TO", {662, 248}}};
    for (const auto& [sigla, canto] : cantos) {
        bool achou = false;
        for (TLabel* l : rotulos)
            if (l->text() == sigla) {
                achou = true;
                EXPECT_EQ(l->pos(), canto) << sigla;
            }
        EXPECT_TRUE(achou) << sigla;
    }
}

TEST_F(Tela, CliqueNumRotuloNaoMudaNada)
{
    j.Escolhe("RS", "SC");
    j.Valida();
    const QImage antes = j.Mapa()->Picture().Bitmap();
    for (TLabel* l : j.form->findChildren<TLabel*>())
        QTest::mouseClick(l, Qt::LeftButton);
    EXPECT_EQ(j.Mapa()->Picture().Bitmap(), antes);
    EXPECT_EQ(j.Painel()->text(), kValido);
    EXPECT_EQ(j.Rota()->count(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---- route editing --------------------------------------------------------

TEST_F(Tela, MarcarEDesmarcar)
{
    QSignalSpy cliques(j.Marcas(), &TCheckListBox::ItemClick);
    j.Marca({"SC", "PR"});
    EXPECT_EQ(j.ItensDaRota(), QStringList({"SC", "PR"}));
    j.ClicaNaMarca("SC");
    EXPECT_EQ(j.ItensDaRota(), QStringList({"PR"}));
    EXPECT_FALSE(j.Marcas()->Checked(j.Linha("SC")));
    j.ClicaNaMarca("SC");
    EXPECT_EQ(j.ItensDaRota(), QStringList({"PR", "SC"}));
    ASSERT_EQ(cliques.count(), 4);
    EXPECT_EQ(cliques.at(0).at(0).toInt(), j.Linha("SC"));
    EXPECT_EQ(cliques.at(1).at(0).toInt(), j.Linha("PR"));

    // A click on the text selects the item without ticking it.
    j.ClicaNaLista(j.TextoDoItem(j.Linha("MG")));
    EXPECT_FALSE(j.Marcas()->Checked(j.Linha("MG")));
    EXPECT_EQ(j.Marcas()->ItemIndex(), j.Linha("MG"));
    EXPECT_EQ(cliques.count(), 4);

    // Ticks set from code raise nothing and leave the route alone.
    j.Marcas()->SetChecked(j.Linha("GO"), true);
    EXPECT_EQ(cliques.count(), 4);
    EXPECT_EQ(j.ItensDaRota(), QStringList({"PR", "SC"}));
}

TEST_F(Tela, CliqueDuploConta2Vezes)
{
    QSignalSpy cliques(j.Marcas(), &TCheckListBox::ItemClick);
    const int linha = j.Linha("BA");
    j.ClicaNaLista(j.CaixaDeMarcar(linha), true);
    EXPECT_EQ(cliques.count(), 2);
    EXPECT_FALSE(j.Marcas()->Checked(linha));
    EXPECT_TRUE(j.ItensDaRota().isEmpty());

    j.ClicaNaMarca("BA");
    j.ClicaNaLista(j.CaixaDeMarcar(linha), true);
    EXPECT_EQ(cliques.count(), 5);
    EXPECT_TRUE(j.Marcas()->Checked(linha));
    EXPECT_EQ(j.ItensDaRota(), QStringList({"BA"}));
}

TEST_F(Tela, BarraDeEspaco)
{
    QSignalSpy cliques(j.Marcas(), &TCheckListBox::ItemClick);
    j.Marcas()->setFocus();
    // Nothing selected: the top item is selected, then ticked.
    QTest::keyClick(j.Marcas(), Qt::Key_Space);
    EXPECT_EQ(j.Marcas()->ItemIndex(), 0);
    EXPECT_TRUE(j.Marcas()->Checked(0));
    EXPECT_EQ(j.ItensDaRota(), QStringList({"AC"}));
    QTest::keyClick(j.Marcas(), Qt::Key_Down);
    QTest::keyClick(j.Marcas(), Qt::Key_Space);
    EXPECT_EQ(j.ItensDaRota(), QStringList({"AC", "AL"}));
    QTest::keyClick(j.Marcas(), Qt::Key_Up);
    QTest::keyClick(j.Marcas(), Qt::Key_Space);
    EXPECT_EQ(j.ItensDaRota(), QStringList({"AL"}));
    EXPECT_EQ(cliques.count(), 3);
    // With a modifier the space bar ticks nothing.
    QTest::keyClick(j.Marcas(), Qt::Key_Space, Qt::ShiftModifier);
    QTest::keyClick(j.Marcas(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(cliques.count(), 3);
    EXPECT_EQ(j.ItensDaRota(), QStringList({"AL"}));
}

TEST_F(Tela, DesmarcarAEntradaEscolhidaNaoEscolheOutra)
{
    j.Marca({"SC", "PR", "SP"});
    j.Rota()->SetItemIndex(1);
    j.ClicaNaMarca("PR");
    EXPECT_EQ(j.ItensDaRota(), QStringList({"SC", "SP"}));
    EXPECT_EQ(j.Rota()->ItemIndex(), -1);
}

struct CasoDeSeta {
    const char* nome;
    const char* botao;
    QStringList rota;
    int escolhida;
    QStringList depois;
    int escolhidaDepois;
};

void PrintTo(const CasoDeSeta& c, std::ostream* os) { *os << c.nome; }

class Setas : public Tela, public testing::WithParamInterface<CasoDeSeta> {};

TEST_P(Setas, MovemAEntradaEscolhida)
{
    const CasoDeSeta& c = GetParam();
    for (const QString& s : c.rota)
        j.ClicaNaMarca(s);
    j.Rota()->SetItemIndex(c.escolhida);
    j.Clica(c.botao);
    EXPECT_EQ(j.ItensDaRota(), c.depois);
    EXPECT_EQ(j.Rota()->ItemIndex(), c.escolhidaDepois);
    for (const QString& s : c.rota)
        EXPECT_TRUE(j.Marcas()->Checked(j.Linha(s))) << s.toStdString();
    EXPECT_EQ(j.Painel()->text(), kInicial);
}

const QStringList kSCPRSP = {"SC", "PR", "SP"};

INSTANTIATE_TEST_SUITE_P(
    Tela, Setas,
    testing::Values(CasoDeSeta{"SobeDoMeio", "BTNUFPRACIMA", kSCPRSP, 1, {"PR", "SC", "SP"}, 0},
                    CasoDeSeta{"DesceDoMeio", "BTNUFPRABAIXO", kSCPRSP, 1, {"SC", "SP", "PR"}, 2},
                    CasoDeSeta{"SobeDoFim", "BTNUFPRACIMA", kSCPRSP, 2, {"SC", "SP", "PR"}, 1},
                    CasoDeSeta{"DesceDoInicio", "BTNUFPRABAIXO", kSCPRSP, 0, {"PR", "SC", "SP"}, 1},
                    CasoDeSeta{"SobeNoTopo", "BTNUFPRACIMA", kSCPRSP, 0, kSCPRSP, 0},
                    CasoDeSeta{"DesceNoFim", "BTNUFPRABAIXO", kSCPRSP, 2, kSCPRSP, 2},
                    CasoDeSeta{"SobeSemEscolha", "BTNUFPRACIMA", kSCPRSP, -1, kSCPRSP, -1},
                    CasoDeSeta{"DesceSemEscolha", "BTNUFPRABAIXO", kSCPRSP, -1, kSCPRSP, -1},
                    CasoDeSeta{"SobeListaVazia", "BTNUFPRACIMA", {}, -1, {}, -1},
                    CasoDeSeta{"DesceListaVazia", "BTNUFPRABAIXO", {}, -1, {}, -1},
                    CasoDeSeta{"DesceComUmaSo", "BTNUFPRABAIXO", {"MG"}, 0, {"MG"}, 0}),
    [](const testing::TestParamInfo<CasoDeSeta>& i) { return std::string(i.param.nome); });

TEST_F(Tela, LimparPergunta)
{
    j.Marca({"SC", "PR"});
    j.Escolhe("RS", "SP");
    j.Valida();
    const QImage desenhado = j.Mapa()->Picture().Bitmap();
    ASSERT_NE(desenhado, j.form->Original().Bitmap());

    EXPECT_EQ(j.LimpaRespondendo(QString::fromUtf8("&Não")),
              QString::fromUtf8("Confirmação|Confirma Limpar o Percurso selecionado ?"));
    EXPECT_EQ(j.ItensDaRota(), QStringList({"SC", "PR"}));
    EXPECT_EQ(j.Mapa()->Picture().Bitmap(), desenhado);

    j.LimpaRespondendo(QString()); // closed without a button
    EXPECT_EQ(j.ItensDaRota(), QStringList({"SC", "PR"}));
    EXPECT_TRUE(j.Marcas()->Checked(j.Linha("SC")));
    EXPECT_EQ(j.Mapa()->Picture().Bitmap(), desenhado);

    j.LimpaRespondendo(QString::fromUtf8("&Sim"));
    EXPECT_TRUE(j.ItensDaRota().isEmpty());
    for (int i = 0; i < 27; ++i)
        EXPECT_FALSE(j.Marcas()->Checked(i)) << i;
    EXPECT_EQ(j.Mapa()->Picture().Bitmap(), j.form->Original().Bitmap());
    EXPECT_EQ(j.Inicio()->currentText(), "RS");
    EXPECT_EQ(j.Fim()->currentText(), "SP");
    EXPECT_EQ(j.Painel()->text(), kValido);
    EXPECT_EQ(j.CorDoPainel(), clGreen);
}

TEST(CaixaDePergunta, RespostasEBotaoPadrao)
{
    const struct {
        const char* clicar; // empty: Escape
        int resposta;
    } casos[] = {{"&Sim", IDYES}, {"&Não", IDNO}, {"", IDCANCEL}};
    for (const auto& c : casos) {
        bool padraoEhNao = false;
        int resposta = 0;
        const auto olha = [&](QMessageBox* caixa) {
            padraoEhNao = caixa->defaultButton() && caixa->defaultButton()->text() == QString::fromUtf8("&Não")
                          && caixa->icon() == QMessageBox::Question && caixa->buttons().size() == 2;
            if (!*c.clicar)
                QTest::keyClick(caixa, Qt::Key_Escape);
        };
        const Janela::Caixa caixa = Janela::Responde(
            [&] { resposta = MessageBox(nullptr, "texto", "titulo", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2); },
            QString::fromUtf8(c.clicar), olha);
        EXPECT_TRUE(caixa.apareceu) << c.clicar;
        EXPECT_EQ(resposta, c.resposta) << c.clicar;
        EXPECT_TRUE(padraoEhNao) << c.clicar;
    }
}

// ---- validation and drawing ----------------------------------------------

QPoint NoMapa(const char* sigla)
{
    const TUF uf(sigla);
    return {uf.Coordenada.X, uf.Coordenada.Y};
}

// Every pixel along each segment is red.
void EsperaSegmentosVermelhos(const QImage& img, const std::vector<const char*>& pontos)
{
    for (std::size_t k = 0; k + 1 < pontos.size(); ++k) {
        const QPoint a = NoMapa(pontos[k]), b = NoMapa(pontos[k + 1]);
        const int passos = std::max(1, int(std::hypot(b.x() - a.x(), b.y() - a.y())));
        for (int t = 0; t <= passos; ++t) {
            const QPoint p(a.x() + (b.x() - a.x()) * t / passos, a.y() + (b.y() - a.y()) * t / passos);
            ASSERT_EQ(img.pixel(p), kVermelho) << pontos[k] << "-" << pontos[k + 1] << " at " << p.x() << ","
                                              << p.y();
        }
    }
}

// Outside the red line the picture is the start-up map.
void EsperaSoALinhaMudou(const QImage& img, const QImage& original)
{
    const QImage o = original.convertToFormat(QImage::Format_RGB32);
    const QImage m = img.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(m.size(), o.size());
    int vermelhos = 0;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) {
            if (m.pixel(x, y) == kVermelho)
                ++vermelhos;
            else
                ASSERT_EQ(m.pixel(x, y), o.pixel(x, y)) << x << "," << y;
        }
    EXPECT_GT(vermelhos, 0);
}

struct CasoDeValidacao {
    const char* nome;
    const char* inicio;
    const char* fim;
    std::vector<const char*> rota;
    const char* resposta; // nullptr: valid
};

void PrintTo(const CasoDeValidacao& c, std::ostream* os) { *os << c.nome; }

class Validar : public Tela, public testing::WithParamInterface<CasoDeValidacao> {};

TEST_P(Validar, PainelEMapa)
{
    const CasoDeValidacao& c = GetParam();
    for (const char* s : c.rota)
        j.ClicaNaMarca(s);
    j.Escolhe(c.inicio, c.fim);
    j.Valida();
    const QImage img = j.Mapa()->Picture().Bitmap();
    if (c.resposta) {
        EXPECT_EQ(j.Painel()->text(), QString::fromUtf8(c.resposta));
        EXPECT_EQ(j.CorDoPainel(), clRed);
        EXPECT_EQ(j.Painel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(img, j.form->Original().Bitmap());
        return;
    }
    EXPECT_EQ(j.Painel()->text(), kValido);
    EXPECT_EQ(j.CorDoPainel(), clGreen);
    EXPECT_EQ(j.Painel()->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    std::vector<const char*> pontos = {c.inicio};
    pontos.insert(pontos.end(), c.rota.begin(), c.rota.end());
    pontos.push_back(c.fim);
    EsperaSegmentosVermelhos(img, pontos);
    EsperaSoALinhaMudou(img, j.form->Original().Bitmap());
    // Shown on screen without anyone asking for a repaint.
    const QPoint meio = (NoMapa(pontos[0]) + NoMapa(pontos[1])) / 2 + QPoint(272, 8);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage tela = j.form->screen()->grabWindow(j.form->winId()).toImage();
            return tela.pixel(meio * tela.devicePixelRatio()) == kVermelho;
        },
        kEsperaMs));
}

INSTANTIATE_TEST_SUITE_P(
    Tela, Validar,
    testing::Values(
        CasoDeValidacao{"InicialRSparaAC", "RS", "AC", {},
                        "A UF inicial (RS) e UF final (AC) NÃO fazem divisa entre si, sendo necessário informar o Percurso."},
        CasoDeValidacao{"Vizinhas", "RS", "SC", {}, nullptr},
        CasoDeValidacao{"DuasNoPercurso", "RS", "SP", {"SC", "PR"}, nullptr},
        CasoDeValidacao{"VizinhasComPercurso", "RS", "SC", {"PR"},
                        "A UF inicial (RS) e UF final (SC) fazem divisa entre si, NÃO sendo necessário informar o Percurso."},
        CasoDeValidacao{"EloDoMeio", "RS", "MG", {"SC", "PR", "RJ"},
                        "A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso."},
        CasoDeValidacao{"NorteASul", "RR", "RS", {"AM", "MT", "GO", "MG", "SP", "PR", "SC"}, nullptr}),
    [](const testing::TestParamInfo<CasoDeValidacao>& i) { return std::string(i.param.nome); });

// A valid route across a border with no road stays valid, in the specified
// words; the warning goes under the controls and leaves with the next answer.
TEST_F(Tela, AvisoDasEstradasForaDoPainel)
{
    const struct {
        const char *inicio, *fim;
        std::vector<const char*> rota;
        const char* aviso;
    } casos[] = {
        {"RS", "AC", {"SC", "PR", "MS", "MT", "AM"}, "Atenção: AM–MT: sem ligação por estrada."},
        {"RS", "AC", {"SC", "PR", "MS", "MT", "RO"}, ""},
        {"MT", "TO", {}, "Atenção: MT–TO: sem estrada: só por balsa (rio Araguaia); por estrada, o caminhão passa por "
                         "GO, que não se informa no percurso."},
        {"AP", "AM", {"PA"}, "Atenção: AP–PA: só por balsa (rio Jari)."},
        {"AP", "AM", {"MT"}, ""}, // invalid: no warning beside the red answer
    };
    for (const auto& c : casos) {
        if (j.Rota()->count() > 0)
            j.LimpaRespondendo("&Sim");
        for (const char* s : c.rota)
            j.ClicaNaMarca(s);
        j.Escolhe(c.inicio, c.fim);
        j.Valida();
        EXPECT_EQ(j.Aviso()->text(), QString::fromUtf8(c.aviso)) << c.inicio << c.fim << c.rota.size();
        EXPECT_EQ(j.CorDoPainel(), c.rota.size() == 1 && std::string(c.rota[0]) == "MT" ? clRed : clGreen);
        if (j.CorDoPainel() == clGreen) {
            EXPECT_EQ(j.Painel()->text(), kValido);
        }
    }
}

TEST_F(Tela, MesmaUFDesenhaUmPonto)
{
    j.Escolhe("DF", "DF");
    j.Valida();
    EXPECT_EQ(j.Painel()->text(), kValido);
    EXPECT_EQ(j.Mapa()->Picture().Bitmap().pixel(400, 300), kVermelho);
}

TEST_F(Tela, SequenciasDeValidacao)
{
    const QImage original = j.form->Original().Bitmap();
    const QImage originalCopia = original.copy();

    j.Escolhe("RS", "SC");
    j.Valida();
    const QImage primeira = j.Mapa()->Picture().Bitmap().copy();
    j.Valida(); // the same trip again draws the same picture
    EXPECT_EQ(j.Mapa()->Picture().Bitmap(), primeira);

    j.Escolhe("RS", "PR");
    j.Valida(); // fails: the route is gone from the map, the panel is red
    EXPECT_EQ(j.Mapa()->Picture().Bitmap(), original);
    EXPECT_EQ(j.CorDoPainel(), clRed);

    j.ClicaNaMarca("SC");
    j.Valida(); // valid after a failure
    EXPECT_EQ(j.CorDoPainel(), clGreen);
    EsperaSegmentosVermelhos(j.Mapa()->Picture().Bitmap(), {"RS", "SC", "PR"});

    j.Escolhe("RS", "SC");
    j.Valida(); // neighbours with a route given: fails, and the drawn route goes
    EXPECT_EQ(j.CorDoPainel(), clRed);
    EXPECT_EQ(j.Mapa()->Picture().Bitmap(), original);
    j.LimpaRespondendo(QString::fromUtf8("&Sim"));
    j.Escolhe("RS", "SC");
    j.Valida();
    EXPECT_EQ(j.Mapa()->Picture().Bitmap(), primeira);

    EXPECT_EQ(j.form->Original().Bitmap(), originalCopia);
    EXPECT_EQ(j.form->Original().Bitmap().format(), QImage::Format_Indexed8);
}

} // namespace

namespace {

TEST(LeituraDeBmp, MesmosPixelsQueOLeitorDoQt)
{
    for (const char* nome : {"mapa.bmp", "setacima.bmp", "setabaixo.bmp", "validar.bmp", "limpar.bmp"}) {
        const QString caminho = QStringLiteral(":/images/") + nome;
        const QImage nosso = LeBmp(caminho);
        const QImage qt(caminho);
        ASSERT_FALSE(nosso.isNull()) << nome;
        EXPECT_EQ(nosso.convertToFormat(QImage::Format_ARGB32), qt.convertToFormat(QImage::Format_ARGB32))
            << nome;
    }
    EXPECT_EQ(LeBmp(":/images/mapa.bmp").format(), QImage::Format_Indexed8);
}

// A 16-colour BMP of the given width, every pixel a different pattern.
QByteArray Bmp16Cores(int w, int h)
{
    const int linha = (w * 4 + 31) / 32 * 4;
    QByteArray b;
    const auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    b.append("BM");
    u32(quint32(14 + 40 + 64 + linha * h));
    u32(0);
    u32(14 + 40 + 64);
    u32(40), u32(quint32(w)), u32(quint32(h));
    u16(1), u16(4);
    u32(0), u32(quint32(linha * h)), u32(2835), u32(2835), u32(16), u32(0);
    for (int c = 0; c < 16; ++c)
        u32(quint32(c * 0x0F0B07));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < linha; ++x)
            b.append(char((x * 37 + y * 11) & 0xFF));
    return b;
}

TEST(LeituraDeBmp, LargurasParesEImparesComoOQtLe)
{
    // Widths around the sixteen bytes unpacked at a time, and odd ones.
    for (const int w : {1, 2, 3, 31, 32, 33, 34, 63, 64, 65, 640}) {
        const QByteArray dados = Bmp16Cores(w, 3);
        const QImage nosso = DecodificaBmp(dados);
        const QImage qt = QImage::fromData(dados, "BMP");
        ASSERT_FALSE(nosso.isNull()) << w;
        ASSERT_FALSE(qt.isNull()) << w;
        EXPECT_EQ(nosso.convertToFormat(QImage::Format_RGB32), qt.convertToFormat(QImage::Format_RGB32)) << w;
    }
}

// Bytes that do not hold what their header says give no picture, and are
// never read beyond their end (the sanitizer build sees to that).
TEST(LeituraDeBmp, CabecalhosQueMentemNaoLeemForaDosDados)
{
    QFile f(":/images/validar.bmp");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray glifo = f.readAll();
    QFile m(":/images/mapa.bmp");
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    const QByteArray mapa = m.read(4096); // header, palette and the first rows
    ASSERT_FALSE(DecodificaBmp(glifo).isNull());

    for (qsizetype n = 0; n < glifo.size(); ++n)
        EXPECT_TRUE(DecodificaBmp(glifo.left(n)).isNull()) << "cut at " << n;
    for (qsizetype n = 0; n < mapa.size(); n += 7)
        EXPECT_TRUE(DecodificaBmp(mapa.left(n)).isNull()) << "cut at " << n;

    const auto com = [](QByteArray b, int pos, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[pos + i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    const QByteArray pequeno = Bmp16Cores(4, 2);
    ASSERT_FALSE(DecodificaBmp(pequeno).isNull());
    // Seventeen colours, with room for them before the pixels.
    QByteArray comCoresDemais = pequeno;
    comCoresDemais.insert(14 + 40 + 64, QByteArray(4, '\0'));
    comCoresDemais = com(com(com(comCoresDemais, 46, 17), 10, 14 + 40 + 68), 2, quint32(comCoresDemais.size()));
    const struct {
        const char* nome;
        QByteArray dados;
    } casos[] = {
        {"InicioDosPixelsAlemDoFim", com(glifo, 10, 0xFFFFFFF0u)},
        {"CabecalhoEnorme", com(glifo, 14, 0xFFFFFFFFu)},
        {"CabecalhoPequenoDemais", com(glifo, 14, 12)},
        {"CabecalhoSemMascaraAlfa", com(com(glifo, 14, 40), 10, 54)},
        {"LarguraMaiorQueOsDados", com(glifo, 18, 4096)},
        {"AlturaNegativa", com(glifo, 22, 0xFFFFFFF0u)},
        // Built from a 16-colour picture that passes every other check, so
        // each row fails only through the check it names.
        {"PaletaAlemDosPixels", com(pequeno, 10, 14 + 40 + 32)},
        {"CoresDemais", comCoresDemais},
        {"MapaTruncadoNosPixels", mapa},
    };
    for (const auto& c : casos)
        EXPECT_TRUE(DecodificaBmp(c.dados).isNull()) << c.nome;
}

TEST(Recursos, FigurasGuardadasSemCompressao)
{
    // Read straight from the program at start-up, with no decompression.
    for (const char* nome : {"mapa.bmp", "setacima.bmp", "setabaixo.bmp", "validar.bmp", "limpar.bmp"}) {
        const QResource r(QStringLiteral(":/images/") + nome);
        ASSERT_TRUE(r.isValid()) << nome;
        EXPECT_EQ(r.compressionAlgorithm(), QResource::NoCompression) << nome;
    }
    EXPECT_TRUE(LeBmp(":/images/nao-existe.bmp").isNull());
}

} // namespace

namespace {

TEST(TextosDaPlataforma, EmPortuguesESimNaoMantidos)
{
    if (!CarregaTraducoesDoQt(*QCoreApplication::instance()))
        GTEST_SKIP() << "Qt's Portuguese translations are not installed here (package qt6-translations-l10n)";
    // The context menu of a text box, for one.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QString::fromUtf8("&Copiar"));
    QStringList textos;
    Janela::Responde([] { MessageBox(nullptr, "texto", "titulo", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2); },
                     QString(), [&](QMessageBox* caixa) {
                         for (QAbstractButton* b : caixa->buttons())
                             textos << b->text();
                     });
    textos.sort();
    EXPECT_EQ(textos, QStringList({QString::fromUtf8("&Não"), QString::fromUtf8("&Sim")}));
}

TEST_F(Tela, CadaControleTemNomeAcessivelEmPortugues)
{
    const std::pair<const char*, const char*> botoes[] = {
        {"BTNUFPRACIMA", "Mover a UF escolhida para cima no percurso"},
        {"BTNUFPRABAIXO", "Mover a UF escolhida para baixo no percurso"},
        {"SpeedButton1", "Validar o percurso"},
        {"SpeedButton3", "Limpar o percurso"},
    };
    for (const auto& [nome, esperado] : botoes)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(j.Botao(nome))->text(QAccessible::Name),
                  QString::fromUtf8(esperado));
    int controles = 0;
    for (QWidget* w : j.form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        ++controles;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << w->objectName().toStdString();
        EXPECT_TRUE(w->toolTip().isEmpty()) << "no hints";
        EXPECT_TRUE(w->statusTip().isEmpty());
    }
    EXPECT_EQ(controles, 15 + 27);
    for (auto* b : j.form->findChildren<QAbstractButton*>())
        EXPECT_TRUE(b->shortcut().isEmpty()) << "no shortcuts";
}

} // namespace

// ---- suggested routes ------------------------------------------------------

namespace {

const QString kSubstituir = QString::fromUtf8("Confirmação|Substituir o Percurso selecionado pelo sugerido ?");

TEST_F(Tela, MenuDeSugestoesPeloBotaoDireito)
{
    // A route drawn earlier, and an answer in the panel, before the menu.
    j.Escolhe("RS", "SC");
    j.Valida();
    ASSERT_NE(j.Mapa()->Picture().Bitmap(), j.form->Original().Bitmap());
    j.Escolhe("RS", "AC");
    QSignalSpy cliques(j.Marcas(), &TCheckListBox::ItemClick);

    QMenu* menu = j.AbreMenuComOBotaoDireito();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Janela::Titulo(menu), QString::fromUtf8("Percursos sugeridos de RS para AC"));
    QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(acessivel, nullptr);
    EXPECT_EQ(acessivel->text(QAccessible::Name), QString::fromUtf8("Percursos sugeridos de RS para AC"));
    QStringList nomes;
    for (int i = 0; i < acessivel->childCount(); ++i)
        nomes << acessivel->child(i)->text(QAccessible::Name);
    const QString recomendado = QString::fromUtf8("SC → PR → MS → MT → RO · ≈ 4.123 km (recomendado)");
    EXPECT_TRUE(nomes.contains(recomendado)) << nomes.join('|').toStdString();
    // Ranked by road: Rondônia first; Amazonas, with no road from Mato Grosso,
    // last and saying why.
    const QList<QAction*> entradas = Janela::Entradas(menu);
    ASSERT_GE(entradas.size(), 3);
    EXPECT_EQ(entradas[0]->text(), recomendado);
    EXPECT_TRUE(entradas[0]->font().bold());
    EXPECT_FALSE(entradas[1]->font().bold());
    EXPECT_EQ(entradas[1]->text(), QString::fromUtf8("SC → PR → SP → MS → MT → RO · ≈ 4.132 km"));
    // Whole where the screen has room; else shrunk to its borders, and
    // whole in the pointer's hint.
    const QString am = entradas.back()->text();
    EXPECT_TRUE(am == QString::fromUtf8("SC → PR → MS → MT → AM · ≈ 4.507 km · AM–MT: sem ligação por estrada · "
                                        "AC–AM: BR-317 com trechos de terra")
                || am == QString::fromUtf8("SC → PR → MS → MT → AM · ≈ 4.507 km · ⚠ AM–MT, AC–AM"))
        << am.toStdString();
    EXPECT_TRUE(entradas.back()->toolTip().contains(QString::fromUtf8("AM–MT: sem ligação por estrada; ")));
    // The pointer's hint names the road the km take across each border.
    EXPECT_TRUE(entradas[0]->toolTip().contains(
        QString::fromUtf8("MT–RO: BR-364 (coincidente BR-174), Comodoro (MT) – Vilhena (RO) (informação de ")))
        << entradas[0]->toolTip().toStdString();
    EXPECT_LE(entradas.size(), 7);
    const QRect tela = menu->screen()->geometry();
    for (QAction* a : entradas) {
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
        EXPECT_TRUE(a->toolTip().contains(QString::fromUtf8("informação de "))) << a->toolTip().toStdString();
        // Every entry can be reached with the pointer.
        EXPECT_TRUE(tela.contains(menu->mapToGlobal(menu->actionGeometry(a).center()))) << a->text().toStdString();
        EXPECT_LE(menu->actionGeometry(a).right(), menu->width()) << a->text().toStdString();
    }

    // The route list was empty: no question.
    const Janela::Caixa caixa = Janela::Responde([&] { Janela::EscolheComOMouse(menu, entradas[1]); }, "&Não");
    EXPECT_FALSE(caixa.apareceu);
    EXPECT_EQ(j.ItensDaRota(), QStringList({"SC", "PR", "SP", "MS", "MT", "RO"}));
    EXPECT_EQ(j.Marcadas(), QStringList({"MS", "MT", "PR", "RO", "SC", "SP"}));
    EXPECT_TRUE(MesmaImagem(j.Mapa()->Picture().Bitmap(), j.form->Original().Bitmap()));
    EXPECT_EQ(cliques.count(), 0);
    EXPECT_EQ(j.Inicio()->currentText(), "RS");
    EXPECT_EQ(j.Fim()->currentText(), "AC");
    EXPECT_EQ(j.Painel()->text(), kValido) << "the panel keeps the last answer";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    j.Valida();
    EXPECT_EQ(j.Painel()->text(), kValido);
    EXPECT_EQ(j.CorDoPainel(), clGreen);
}

TEST_F(Tela, MenuDeSugestoesPeloTeclado)
{
    j.Escolhe("RS", "MG");
    j.Marca({"SC"});
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        int descidas; // Down presses to the entry picked
        QStringList rota;
    } casos[] = {{Qt::Key_Menu, Qt::NoModifier, 1, {"SC", "PR", "SP"}},
                 {Qt::Key_F10, Qt::ShiftModifier, 3, {"SC", "PR", "MS"}}};
    for (const auto& c : casos) {
        j.Rota()->setFocus();
        QTest::keyClick(j.Rota(), c.tecla, c.modificadores);
        QMenu* menu = Janela::MenuAberto();
        ASSERT_NE(menu, nullptr) << c.tecla;
        // Through MS is far longer, but it crosses the fewest units: kept, last.
        EXPECT_EQ(Janela::Textos(Janela::Entradas(menu)),
                  QStringList({QString::fromUtf8("SC → PR → SP · ≈ 1.708 km (recomendado)"),
                               QString::fromUtf8("SC → PR → SP → RJ · ≈ 1.871 km"),
                               QString::fromUtf8("SC → PR → MS · ≈ 2.567 km")}));
        const Janela::Caixa caixa = Janela::Responde(
            [&] {
                for (int i = 0; i < c.descidas; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            },
            "&Sim");
        EXPECT_EQ(caixa.titulo + "|" + caixa.texto, kSubstituir);
        EXPECT_EQ(j.ItensDaRota(), c.rota);
    }
    // Escape closes the menu and changes nothing.
    QTest::keyClick(j.Rota(), Qt::Key_Menu);
    QMenu* menu = Janela::MenuAberto();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kEsperaMs));
    EXPECT_EQ(j.ItensDaRota(), QStringList({"SC", "PR", "MS"}));
}

TEST_F(Tela, SubstituirSoComSim)
{
    j.Escolhe("RS", "SP");
    j.Marca({"SC", "MS"});
    j.Valida(); // fails; the question must still be asked before replacing
    for (const char* resposta : {"&Não", ""}) {
        QMenu* menu = j.AbreMenuComOBotaoDireito();
        ASSERT_NE(menu, nullptr);
        const Janela::Caixa caixa = Janela::Responde(
            [&] { Janela::EscolheComOMouse(menu, Janela::Entradas(menu).at(0)); }, QString::fromUtf8(resposta));
        EXPECT_EQ(caixa.titulo + "|" + caixa.texto, kSubstituir) << resposta;
        EXPECT_EQ(j.ItensDaRota(), QStringList({"SC", "MS"})) << resposta;
        EXPECT_EQ(j.Marcadas(), QStringList({"MS", "SC"})) << resposta;
    }
    QMenu* menu = j.AbreMenuComOBotaoDireito();
    ASSERT_NE(menu, nullptr);
    Janela::Responde([&] { Janela::EscolheComOMouse(menu, Janela::Entradas(menu).at(0)); }, "&Sim");
    EXPECT_EQ(j.ItensDaRota(), QStringList({"SC", "PR"}));
    EXPECT_EQ(j.Marcadas(), QStringList({"PR", "SC"}));
}

TEST_F(Tela, NenhumPercursoNecessario)
{
    const struct {
        const char *ini, *fim, *nota;
    } pares[] = {{"RS", "SC", nullptr},
                 {"DF", "DF", nullptr},
                 // Neighbours with no road: still no route, and the unit the truck crosses.
                 {"MT", "TO", "Atenção: MT–TO: sem estrada: só por balsa (rio Araguaia); por estrada, o caminhão passa "
                              "por GO, que não se informa no percurso"}};
    for (const auto& [ini, fim, nota] : pares) {
        j.Escolhe(ini, fim);
        QMenu* menu = j.AbreMenuComOBotaoDireito();
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> entradas = Janela::Entradas(menu);
        ASSERT_EQ(entradas.size(), nota ? 2 : 1);
        EXPECT_EQ(entradas[0]->text(), QString::fromUtf8("Nenhum percurso é necessário de %1 para %2").arg(ini, fim));
        for (QAction* a : entradas)
            EXPECT_FALSE(a->isEnabled());
        if (nota) {
            EXPECT_EQ(entradas[1]->text(), QString::fromUtf8(nota));
        }
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kEsperaMs));
    }
    EXPECT_TRUE(j.ItensDaRota().isEmpty());
}

// Every suggestion passing the rules is the finder's own test; here the
// window's handler, fed the first suggestion of every pair, and a press.
TEST_F(Tela, SugestaoDeCadaParValida)
{
    for (const char* ini : SiglasDoCatalogo())
        for (const char* fim : SiglasDoCatalogo()) {
            j.Escolhe(ini, fim);
            for (const QString& s : j.ItensDaRota()) // emptied by hand: no question
                j.ClicaNaMarca(s);
            const TPercurso rota = SugerePercursos(ini, fim).at(0);
            j.form->AplicaPercursoSugerido(rota);
            ASSERT_EQ(int(rota.size()), j.Rota()->count());
            j.Valida();
            ASSERT_EQ(j.Painel()->text(), kValido) << ini << "->" << fim;
        }
}

TEST_F(Tela, RotaComDescricaoDoMenu)
{
    const QString d = QAccessible::queryAccessibleInterface(j.Rota())->text(QAccessible::Description);
    EXPECT_TRUE(d.contains(QString::fromUtf8("percursos sugeridos"))) << d.toStdString();
}

} // namespace

// ---- the window's platform behaviour ---------------------------------------

namespace {

TEST_F(Tela, PainelAcimaDoMapaEmJanelaBaixa)
{
    for (const int altura : {640, 450}) {
        j.form->resize(925, altura);
        ASSERT_TRUE(QTest::qWaitFor([&] { return j.Painel()->y() == altura - 50; }, kEsperaMs)) << altura;
        const QRect painel = j.Painel()->geometry();
        // The panel is what is under every point of it, map labels included.
        for (const QPoint p : {painel.center(), painel.topLeft() + QPoint(300, 2), painel.topLeft() + QPoint(600, 20)})
            EXPECT_EQ(j.form->childAt(p), j.Painel()) << altura << " at " << p.x() << "," << p.y();
        // And so it is drawn: the window shows the panel's own picture there.
        const QImage tela = j.form->grab().toImage();
        const QImage so = j.Painel()->grab().toImage();
        EXPECT_EQ(tela.copy(QRect(painel.topLeft() * tela.devicePixelRatio(), so.size())), so) << altura;
    }
}

TEST_F(Tela, ListasSuspensasComOitoLinhasEBarraDeRolagem)
{
    for (QComboBox* combo : {j.Inicio(), j.Fim()}) {
        combo->showPopup();
        QAbstractItemView* v = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v->isVisible(); }, kEsperaMs));
        EXPECT_EQ(v->visualRect(v->model()->index(0, 0)).height(), 13);
        const int linhas = v->viewport()->height() / 13;
        EXPECT_GE(linhas, 7);
        EXPECT_LE(linhas, 9);
        EXPECT_TRUE(v->verticalScrollBar()->isVisible());
        combo->hidePopup();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !v->isVisible(); }, kEsperaMs));
    }
}

// A handler that raises an error it does not catch.
class Falhador : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("memória esgotada");
        return QObject::event(e);
    }
};

TEST(ErroNumTratador, MostradoNumaCaixaEOProgramaContinua)
{
    ASSERT_NE(dynamic_cast<TApplication*>(QCoreApplication::instance()), nullptr);
    Falhador falhador;
    QEvent evento(QEvent::User);
    bool entregue = true;
    QString texto;
    const Janela::Caixa caixa = Janela::Responde(
        [&] { entregue = QCoreApplication::sendEvent(&falhador, &evento); }, "OK",
        [&](QMessageBox* m) { texto = m->text(); });
    EXPECT_TRUE(caixa.apareceu);
    EXPECT_EQ(texto, QString::fromUtf8("memória esgotada"));
    EXPECT_FALSE(entregue);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
