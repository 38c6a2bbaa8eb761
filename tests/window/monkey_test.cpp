// Thousands of random user actions on the real window, suggested routes
// among them, from a fixed start of the random sequence so that a failure
// can be replayed. After each action: the route list holds each ticked sigla
// once and nothing else, the start-up map is untouched, and the panel and
// map agree with the rules.

#include "janela.h"

#include <QScreen>

#include "window/VerificaPercurso.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

constexpr int kAcoes = 3000;
// Replaying a failure needs the same draws in the same order: adding or removing one call to
// Sorteia changes the actions after it. The standard fixes the output of mt19937 but not that of
// uniform_int_distribution, so another standard library may walk differently.
constexpr std::uint32_t kInicioDaSequencia = 20261215;
// The alpha byte is FF because QImage::pixel gives that for RGB32 images, and the comparisons are
// on whole values.
constexpr QRgb kVermelho = 0xFFFF0000u;

// Holds the window beside a model of what its map should show. Acao drives the window,
// ConfereValidacao renews the model from the rules, and ConfereMapa compares the two.
class Macaco : public testing::Test {
protected:
    void SetUp() override
    {
        // Clicks are sent through the window handle, so the window must be on screen before the
        // first one.
        ASSERT_TRUE(j.Mostra());
        // copy() gives the reference pixels of its own, apart from the picture held by the form.
        original = j.form->Original().Bitmap().copy();
        originalRgb = original.convertToFormat(QImage::Format_RGB32);
    }

    // Gives 0 to n - 1, so n must be at least 1; the route list is checked for being empty before
    // its count is passed.
    int Sorteia(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gerador); }

    // Does one action and returns its description. The text is more than a label: the test
    // compares it with "validate" to know when to check the panel, so the two must change
    // together.
    std::string Acao()
    {
        TCheckListBox* marcas = j.Marcas();
        switch (Sorteia(13)) {
        case 0:
        case 1: {
            const int i = Sorteia(27);
            j.ClicaNaLista(j.CaixaDeMarcar(i));
            return "tick " + std::to_string(i);
        }
        case 2: {
            const int i = Sorteia(27);
            j.ClicaNaLista(j.CaixaDeMarcar(i), true);
            return "double click " + std::to_string(i);
        }
        case 3: {
            const int i = Sorteia(27);
            j.ClicaNaLista(j.TextoDoItem(i));
            return "select " + std::to_string(i);
        }
        case 4:
            marcas->setFocus();
            QTest::keyClick(marcas, Qt::Key_Space);
            return "space";
        case 5: {
            TListBox* rota = j.Rota();
            if (rota->count() == 0)
                return "nothing to pick";
            const int i = Sorteia(rota->count());
            QTest::mouseClick(rota->viewport(), Qt::LeftButton, {}, rota->visualItemRect(rota->item(i)).center());
            return "pick route entry " + std::to_string(i);
        }
        case 6:
            j.Clica(Sorteia(2) ? "BTNUFPRACIMA" : "BTNUFPRABAIXO");
            return "arrow";
        case 7:
        case 8:
            j.Valida();
            return "validate";
        case 9: {
            const char* respostas[] = {"&Sim", "&Não", ""};
            const char* r = respostas[Sorteia(3)];
            j.LimpaRespondendo(QString::fromUtf8(r));
            // Only "&Sim" clears the drawing. The first character is tested before the second so
            // that the empty answer is not read past its end.
            if (*r == '&' && r[1] == 'S')
                desenho.reset();
            return std::string("clear ") + r;
        }
        case 10: {
            const auto rotulos = j.form->findChildren<TLabel*>();
            QTest::mouseClick(rotulos.at(Sorteia(rotulos.size())), Qt::LeftButton);
            return "label click";
        }
        case 11:
            return Sugestao();
        default: {
            QComboBox* combo = Sorteia(2) ? j.Inicio() : j.Fim();
            combo->setFocus();
            const Qt::Key teclas[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown};
            // Counts down to 0 inclusive, so there are one to four key presses: a draw of 2 gives
            // three.
            for (int k = Sorteia(4); k >= 0; --k)
                QTest::keyClick(combo, teclas[Sorteia(5)]);
            return "choose " + combo->objectName().toStdString();
        }
        }
    }

    // What the window should show after a press, by the rules.
    void ConfereValidacao()
    {
        const std::string S = j.Inicio()->currentText().toStdString();
        const std::string F = j.Fim()->currentText().toStdString();
        std::vector<std::string> rota;
        for (const QString& s : j.ItensDaRota())
            rota.push_back(s.toStdString());
        try {
            // An invalid route leaves by exception, and its message is the very text the panel
            // must show. A valid one goes on to the checks below.
            VerificaPercurso(S, F, rota);
            EXPECT_EQ(j.Painel()->text(), QString::fromUtf8("O Percurso informado é VÁLIDO !"));
            EXPECT_EQ(j.CorDoPainel(), clGreen);
            desenho.emplace();
            // The expected line runs from the start through the route to the end: two units on the
            // route give four points and three legs.
            desenho->push_back(TUF(S).Coordenada);
            for (const std::string& s : rota)
                desenho->push_back(TUF(s).Coordenada);
            desenho->push_back(TUF(F).Coordenada);
        } catch (const Exception& e) {
            EXPECT_EQ(j.Painel()->text(), QString::fromUtf8(e.what()));
            EXPECT_EQ(j.CorDoPainel(), clRed);
            // A refused route must leave the start-up map, which an empty desenho stands for.
            desenho.reset();
        }
    }

    // Right click on the route list, then an entry (by mouse or keys) or
    // Escape; a question to replace a route is answered at random.
    std::string Sugestao()
    {
        QMenu* menu = j.AbreMenuComOBotaoDireito();
        if (!menu) {
            ADD_FAILURE() << "the menu did not open";
            return "menu";
        }
        const QList<QAction*> entradas = Janela::Entradas(menu);
        // Draws one value more than there are entries; the extra one, like a disabled entry,
        // closes the menu with Escape.
        const int k = Sorteia(entradas.size() + 1);
        if (k == entradas.size() || !entradas[k]->isEnabled()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return "menu closed";
        }
        // Read before the choice, which may change the list. The question is expected exactly when
        // there was a route to replace.
        const bool tinhaRota = j.Rota()->count() > 0;
        const char* respostas[] = {"&Sim", "&Não", ""};
        const char* r = respostas[Sorteia(3)];
        const bool porTeclado = Sorteia(2) == 1;
        const Janela::Caixa caixa = Janela::Responde(
            [&] {
                if (porTeclado) {
                    // The first Down lands on the first entry, so entry k takes k + 1 presses:
                    // three for k = 2.
                    for (int i = 0; i <= k; ++i)
                        QTest::keyClick(menu, Qt::Key_Down);
                    QTest::keyClick(menu, Qt::Key_Return);
                } else {
                    Janela::EscolheComOMouse(menu, entradas[k]);
                }
            },
            QString::fromUtf8(r));
        EXPECT_EQ(caixa.apareceu, tinhaRota)
            << "entry " << k << " of " << entradas.size() << (porTeclado ? " by keys" : " by mouse") << ": "
            << entradas[k]->text().toStdString() << "; menu " << menu->geometry().x() << "," << menu->geometry().y()
            << " " << menu->width() << "x" << menu->height() << ", entry at "
            << menu->actionGeometry(entradas[k]).y() << ", screen " << menu->screen()->geometry().width() << "x"
            << menu->screen()->geometry().height();
        // With no earlier route the suggestion goes in unasked; otherwise only "&Sim" lets it. Any
        // other answer leaves the drawing as it was.
        if (!tinhaRota || std::string(r) == "&Sim")
            desenho.reset(); // the map was restored
        return std::string("suggestion ") + std::to_string(k) + (porTeclado ? " by keys" : " by mouse")
               + (tinhaRota ? std::string(" answered ") + r : "");
    }

    void ConfereMapa()
    {
        const QImage& mapa = j.Mapa()->Picture().Bitmap();
        if (!desenho) {
            ASSERT_TRUE(MesmaImagem(mapa, original));
            return;
        }
        // Only when the picture changed since the last look.
        if (mapa.cacheKey() == ultimoConferido)
            return;
        // The loops below read each row as 32-bit pixels, which holds only for this format.
        ASSERT_EQ(mapa.format(), QImage::Format_RGB32);
        for (std::size_t k = 0; k + 1 < desenho->size(); ++k) {
            const TPonto a = (*desenho)[k], b = (*desenho)[k + 1];
            // Looks at nine points a leg, both ends included. From X = 100 to 150, t = 3 gives 100
            // + 50 * 3 / 8 = 118, since the division drops the fraction.
            for (int t = 0; t <= 8; ++t)
                ASSERT_EQ(mapa.pixel(a.X + (b.X - a.X) * t / 8, a.Y + (b.Y - a.Y) * t / 8), kVermelho);
        }
        // Everything not red is the start-up map.
        for (int y = 0; y < mapa.height(); ++y) {
            const auto* m = reinterpret_cast<const QRgb*>(mapa.constScanLine(y));
            const auto* o = reinterpret_cast<const QRgb*>(originalRgb.constScanLine(y));
            for (int x = 0; x < mapa.width(); ++x)
                if (m[x] != kVermelho && m[x] != o[x])
                    FAIL() << "map changed at " << x << "," << y;
        }
        // Reached only when every check passed, because ASSERT and FAIL return earlier. Qt gives a
        // changed image a new key, so a redrawn map is looked at again.
        ultimoConferido = mapa.cacheKey();
    }

    void ConfereRota()
    {
        QStringList marcadas;
        for (int i = 0; i < j.Marcas()->count(); ++i)
            if (j.Marcas()->Checked(i))
                marcadas << j.Marcas()->item(i)->text();
        QStringList rota = j.ItensDaRota();
        // Together with the sorted comparison this catches repeats: with AC and BA ticked, a route
        // of BA and BA has the right size but differs once sorted.
        ASSERT_EQ(rota.size(), marcadas.size());
        rota.sort();
        ASSERT_EQ(rota, marcadas); // both in catalog order now
    }

    Janela j;
    QImage original;
    QImage originalRgb;
    qint64 ultimoConferido = 0;
    std::mt19937 gerador{kInicioDaSequencia};
    // Points of the line expected on the map, or empty when the start-up picture is expected.
    std::optional<std::vector<TPonto>> desenho;
};

TEST_F(Macaco, AcoesAoAcaso)
{
    int validacoes = 0, validas = 0;
    for (int n = 0; n < kAcoes; ++n) {
        const std::string acao = Acao();
        SCOPED_TRACE("action " + std::to_string(n) + ": " + acao);
        // Has to run before ConfereMapa, which trusts desenho to match the latest validation.
        if (acao == "validate") {
            ConfereValidacao();
            ++validacoes;
            validas += desenho.has_value();
        }
        ConfereRota();
        ASSERT_TRUE(MesmaImagem(j.form->Original().Bitmap(), original));
        ConfereMapa();
        // A fatal failure in a helper returns from that helper alone, so the loop stops here, at
        // the first action that went wrong.
        if (HasFatalFailure() || HasNonfatalFailure())
            return;
    }
    // The walk reached both kinds of answer.
    EXPECT_GT(validacoes, 100);
    EXPECT_GT(validas, 0);
    // Strictly fewer means at least one route was refused. Two draws in 13 validate, about 460 of
    // the 3000 actions, well above the 100 asked for.
    EXPECT_LT(validas, validacoes);
}

} // namespace
