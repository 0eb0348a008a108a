#include "shell/page_stack.h"

#include <QApplication>
#include <QFontInfo>
#include <QStyle>

#include "core/page_room.h"
#include "core/platform.h"
#include "shell/operation_page.h"
#include "shell/screen_fit.h"

PageStack::PageStack(PageHost& host, QList<PageRow> rows, QWidget* parent)
    : QStackedWidget(parent), m_host(host), m_rows(std::move(rows)) {
    m_paginas.fill(nullptr, m_rows.size());
}

void PageStack::buildStartPages(bool todas) {
    for (int index = 0; index < m_rows.size(); ++index) {
        OperationPage* page = m_rows[index].noInicio || todas ? createPage(index) : nullptr;
        addWidget(page ? static_cast<QWidget*>(page) : new QWidget(this));
    }
    // Connected once the places are filled: adding the first one makes it current, before the
    // window has shown anything.
    connect(this, &QStackedWidget::currentChanged, this, [this](int index) {
        if (OperationPage* page = pagina(index)) page->aoMostrar();
    });
}

int PageStack::startPage() const {
    for (int index = 0; index < m_rows.size(); ++index)
        if (m_rows[index].noInicio) return index;
    return 0;
}

OperationPage* PageStack::createPage(int index) {
    if (index < 0 || index >= m_rows.size()) return nullptr;
    OperationPage* page = m_rows[index].criar(m_host, this);
    m_paginas[index] = page;
    emit pageBuilt(index, page);
    return page;
}

OperationPage* PageStack::ensurePage(int index) {
    if (OperationPage* page = pagina(index)) return page;
    OperationPage* page = createPage(index);
    if (!page) return nullptr;
    QWidget* placeholder = widget(index);
    insertWidget(index, page);
    removeWidget(placeholder);
    delete placeholder;
    if (!m_windowCreated) return page;
    page->aoCriarJanela();
    // A page that needs more room than was kept (fonts changed since) has it from now on.
    const QSize need = pagesHint();
    if (m_room.isValid() && (need.width() > m_room.width() || need.height() > m_room.height())) {
        setRoom(m_room.expandedTo(need));
        page_room::write(m_roomPath, m_roomKey, m_room);
        emit roomGrown();
    }
    return page;
}

void PageStack::showPage(int index) {
    ensurePage(index);
    setCurrentIndex(index);
}

void PageStack::windowCreated() {
    for (OperationPage* page : m_paginas)
        if (page) page->aoCriarJanela();
    m_windowCreated = true;
}

// Pages not yet built count with the room kept from an earlier start in the same surroundings, the
// room then bounded to the screen's free area (a measure from a larger screen, or a damaged one,
// would otherwise open a window beyond the screen and hold its memory); without it they are all
// built and measured now, and the measure is kept for the next start.
bool PageStack::measureRoom(const QString& path, const QString& variante) {
    m_roomPath = path;
    m_roomKey = path.isEmpty() ? QString() : roomKey(variante);
    std::optional<QSize> room = path.isEmpty() ? std::nullopt : page_room::read(path, m_roomKey);
    const bool kept = room.has_value();
    if (kept) room = boundedToScreen(*window(), *room);
    if (!room) {
        for (int index = 0; index < m_rows.size(); ++index) ensurePage(index);
        room = pagesHint();
        if (!path.isEmpty()) page_room::write(path, m_roomKey, *room);
    }
    setRoom(*room);
    return kept;
}

void PageStack::setRoom(QSize room) {
    m_room = room;
    updateGeometry();
}

// What the pages' room depends on besides the pages' own code.
QString PageStack::roomKey(const QString& variante) const {
    const QWidget& w = *window();
    const QFontInfo windowFont(w.font());
    return QStringList{buildVersion(),
                       QString::fromLatin1(qVersion()),
                       QGuiApplication::platformName(),
                       w.style()->name(),
                       windowFont.family(),
                       QString::number(windowFont.pixelSize()),
                       QApplication::font().toString(),
                       QString::number(w.logicalDpiY()),
                       QString::number(w.devicePixelRatioF()),
                       variante,
                       QString::number(m_rows.size())}
        .join(QLatin1Char('|'));
}
