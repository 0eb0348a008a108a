#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio buttons whose value is the selected item index (-1: none).
// clicked() follows every change of the checked item, by the user, an accessibility action or code;
// choosing the item that is already selected changes nothing and emits nothing.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const { return m_index; }
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return m_buttons.value(index); }

signals:
    void clicked();

private:
    void select(int index);

    QButtonGroup* m_group;
    QList<QRadioButton*> m_buttons;
    int m_index = -1;
};
