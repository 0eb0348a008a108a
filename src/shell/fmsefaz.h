#pragma once

#include <QDialog>

class QPlainTextEdit;

// The window that shows the tax authority's code and message of a response.
class TFMSefaz : public QDialog {
    Q_OBJECT
public:
    explicit TFMSefaz(QWidget* parent = nullptr);
    QPlainTextEdit* MemoSefaz;
};
