#pragma once

// The main window: the starting and final units, the route editor, the
// validate and clear commands, and the map on which a valid route is drawn.

#include "window/Forms.h"
#include "catalog/uUFClass.h"

#include <QWidget>

#include <string>
#include <vector>

class QMenu;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The catalog, in alphabetical order of sigla, and the map as it was at
    // start-up; both only read after start-up.
    const TListaUF& Catalogo() const { return ListaUF; }
    const TPicture& Original() const { return MapaOriginal; }

public slots:
    void CheckListBoxUFPERCURSOItemClick(int Index);
    void BTNUFPRACIMAClick();
    void BTNUFPRABAIXOClick();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void clicaNaUFdoMapa();
    void ListBoxORDEMPERCURSOContextPopup(const QPoint& GlobalPos);

public:
    // Puts a suggested route in place of the current one, after asking when
    // that would replace a route already given. What a menu entry runs.
    void AplicaPercursoSugerido(const std::vector<std::string>& percurso);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void FormCreate();
    void RestauraMapa();
    // The Sim/Não question of the window, No the default; true for Yes.
    bool Confirma(const QString& pergunta);
    // Unticks every unit and empties the route list.
    void EsvaziaPercurso();
    void MostraResposta(const QString& texto, TColor cor);

    std::unique_ptr<Ui::TForm1> ui;
    TListaUF ListaUF;
    TPicture MapaOriginal;
    QMenu* MenuSugestoes = nullptr; // built on first use
};

// The main window while it exists; main() owns it.
extern TForm1* Form1;
