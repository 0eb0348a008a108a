#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of sending a folder of sales one file after another ("3 de 20"), with "Parar" to
// stop after the file being sent. A small window of its own beside the main window, which keeps
// its pages disabled while the device works.
class EnvioPasta : public QWidget {
    Q_OBJECT
public:
    explicit EnvioPasta(QWidget* parent);

    void comeca(int total);
    // File n (counted from 1) is being sent.
    void avanca(int n, const QString& arquivo);
    void termina();
    bool pararPedido() const { return m_parar; }

    QProgressBar* Progresso;
    QLabel* LblArquivo;
    QPushButton* BtnParar;

private:
    bool m_parar = false;
};
