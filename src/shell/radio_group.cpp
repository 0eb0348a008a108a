#include "shell/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        m_buttons.append(button);
        layout->addWidget(button);
    }
    // The checked item is what counts, however it changed: a click, the keyboard, an accessibility
    // action or code.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) select(id);
    });
}

void RadioGroup::setItemIndex(int index) {
    if (index == m_index) return;
    if (index < 0 || index >= m_buttons.size()) {
        // An exclusive group cannot uncheck its last button: lift exclusivity for the moment.
        m_group->setExclusive(false);
        for (auto* b : m_buttons) b->setChecked(false);
        m_group->setExclusive(true);
        m_index = -1;
        emit clicked();
        return;
    }
    m_buttons[index]->setChecked(true);
    select(index);
}

void RadioGroup::select(int index) {
    if (index == m_index) return;
    m_index = index;
    emit clicked();
}
