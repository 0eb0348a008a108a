#pragma once

#include <QWidget>

class LabelledEdit;
class QPushButton;

// The administrator's controls of the tests page: the CF-e file to send or cancel, and the folder
// whose sale files are all sent. The page wires the buttons and hides the group outside an
// administrator start.
class GrupoVendas : public QWidget {
    Q_OBJECT
public:
    explicit GrupoVendas(QWidget* parent);

    LabelledEdit* LblCFeFile;
    LabelledEdit* LblCFeDir;
    QPushButton* Button1;
    QPushButton* BitBtn10;
    QPushButton* BitBtn8;
    QPushButton* BtnDir;
    QPushButton* BtnEnviaDir;
};
