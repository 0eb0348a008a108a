#pragma once

#include "shell/operation_page.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// End-to-end tests, and in an administrator start the sale, cancellation and folder controls.
class PaginaTeste : public OperationPage {
    Q_OBJECT
public:
    PaginaTeste(PageHost& host, QWidget* parent = nullptr);

    void aoCriarJanela() override;

    // Shows or hides the administrator controls; the memo is shorter when they are shown.
    void setAdministrador(bool administrador);

    QLineEdit* Edit1;  // session number of the last device call
    QPlainTextEdit* MemoCFe;
    QLabel* LblCFeFile;
    QLabel* LblCFeDir;
    QPushButton* Button1;
    QPushButton* BitBtn10;
    QPushButton* BitBtn8;
    QPushButton* BtnDir;
    QPushButton* BtnEnviaDir;
};
