/*
 * Builds the two columns of one network interface's controls and moves values between them, the
 * stored record and the device requests. Each combo's change enables or disables its edits, and
 * the constructor runs both handlers once so the first state matches item 0. mostraRegistro fills
 * the controls from a ConfRede; valores and modem read them back, with itemIndex resolving the
 * editable network combo's typed text to an item or -1.
 */
#include "pages/grupo_interface_rede.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/labelled_edit.h"

namespace {

QComboBox* comboComRotulo(const char* nome, const QString& rotulo, const QStringList& itens, QWidget* coluna,
                          QVBoxLayout* layout) {
    auto* combo = new QComboBox(coluna);
    combo->setObjectName(QLatin1String(nome));
    combo->addItems(itens);
    // Every combo starts on its first item, so the handlers run in the constructor see item 0.
    combo->setCurrentIndex(0);
    // The columns share the page's width: a combo does not claim the width of its longest item.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    auto* label = new QLabel(rotulo, coluna);
    label->setBuddy(combo);
    layout->addWidget(label);
    layout->addWidget(combo);
    return combo;
}

LabelledEdit* edit(const char* nome, const QString& rotulo, QWidget* coluna, QVBoxLayout* layout) {
    auto* e = new LabelledEdit(QLatin1String(nome), rotulo, coluna);
    layout->addWidget(e->box());
    return e;
}

}  // namespace

int itemIndex(const QComboBox* combo) {
    if (!combo->isEditable()) return combo->currentIndex();
    // The typed text must match a caption exactly, case included: "dhcp" or "IP FIXO " gives -1.
    return combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

GrupoInterfaceRede::GrupoInterfaceRede(const Nomes& n, QWidget* parent)
    : QObject(parent), m_colunaRede(new QWidget(parent)), m_colunaProxy(new QWidget(parent)) {
    auto* colRede = new QVBoxLayout(m_colunaRede);
    colRede->setContentsMargins(0, 0, 0, 0);
    rede = comboComRotulo(n.rede, QStringLiteral("Rede:"),
                          {QStringLiteral("DHCP"), QStringLiteral("IP FIXO")}, m_colunaRede, colRede);
    // Editable without insertion: typed text never becomes a new item, so itemIndex yields -1 for
    // anything but the two captions.
    rede->setEditable(true);
    rede->setInsertPolicy(QComboBox::NoInsert);
    ip = edit(n.ip, QStringLiteral("IP:"), m_colunaRede, colRede);
    mask = edit(n.mask, QString::fromUtf8(n.rotuloMask), m_colunaRede, colRede);
    gw = edit(n.gw, QStringLiteral("Gateway:"), m_colunaRede, colRede);
    dns1 = edit(n.dns1, QString::fromUtf8(n.rotuloDns1), m_colunaRede, colRede);
    dns2 = edit(n.dns2, QString::fromUtf8(n.rotuloDns2), m_colunaRede, colRede);
    colRede->addStretch(1);

    auto* colProxy = new QVBoxLayout(m_colunaProxy);
    colProxy->setContentsMargins(0, 0, 0, 0);
    proxy = comboComRotulo(
        n.proxy, QStringLiteral("Proxy:"),
        {QStringLiteral("NENHUM"), QStringLiteral("COM CONFIGURAÇÃO"), QStringLiteral("TRANSPARENTE")},
        m_colunaProxy, colProxy);
    proxyIp = edit(n.proxyIp, QStringLiteral("IP do Proxy:"), m_colunaProxy, colProxy);
    proxyPorta = edit(n.proxyPorta, QStringLiteral("Porta do Proxy:"), m_colunaProxy, colProxy);
    proxyUser = edit(n.proxyUser, QStringLiteral("Usuário do Proxy:"), m_colunaProxy, colProxy);
    proxySenha = edit(n.proxySenha, QStringLiteral("Senha do Proxy:"), m_colunaProxy, colProxy);
    proxySenha->setEchoMode(QLineEdit::Password);
    colProxy->addStretch(1);

    // The network combo listens to text changes, which also fire while typing, so its edits follow
    // as soon as the text matches a caption; the proxy combo reacts only to item changes.
    connect(rede, &QComboBox::currentTextChanged, this, &GrupoInterfaceRede::redeChange);
    connect(proxy, &QComboBox::currentIndexChanged, this, &GrupoInterfaceRede::proxyChange);
    // Run once so the edits start as their combos' first items require: network addresses disabled
    // and proxy edits disabled.
    redeChange();
    proxyChange();
}

void GrupoInterfaceRede::redeChange() {
    const int item = itemIndex(rede);
    if (item < 0) return;
    for (LabelledEdit* e : {ip, mask, gw, dns1, dns2}) e->setEnabled(item == 1);
}

void GrupoInterfaceRede::proxyChange() {
    const int item = itemIndex(proxy);
    if (item < 0) return;
    for (LabelledEdit* e : {proxyIp, proxyPorta, proxyUser, proxySenha}) e->setEnabled(item == 1);
}

void GrupoInterfaceRede::mostraRegistro(const ConfRede& r) {
    if (r.tipoLan == QLatin1String("DHCP")) rede->setCurrentIndex(0);
    if (r.tipoLan == QLatin1String("IPFIX")) rede->setCurrentIndex(1);
    ip->setText(r.lanIP);
    mask->setText(r.lanMask);
    gw->setText(r.lanGW);
    dns1->setText(r.lanDNS1);
    dns2->setText(r.lanDNS2);
    // Only the three items exist: a stored number outside them leaves no item chosen, and a send
    // then keeps the stored code.
    bool ok = false;
    const int item = r.proxy.trimmed().toInt(&ok);
    // For "1", item 1 ("COM CONFIGURAÇÃO") is chosen. For "7" or "x" the index is -1, which
    // proxyChange ignores, so the proxy edits keep their state.
    proxy->setCurrentIndex(ok && item >= 0 && item < proxy->count() ? item : -1);
    proxyIp->setText(r.proxy_ip);
    proxyPorta->setText(r.proxy_porta);
    proxyUser->setText(r.proxy_user);
    proxySenha->setText(r.proxy_senha);
}

EthernetDaPagina GrupoInterfaceRede::valores() const {
    EthernetDaPagina v;
    const int itemRede = itemIndex(rede);
    // For typed "IPFIX", itemIndex is -1 because the captions are "DHCP" and "IP FIXO", so tipoLan
    // stays unset.
    if (itemRede == 0) v.tipoLan = QStringLiteral("DHCP");
    if (itemRede == 1) v.tipoLan = QStringLiteral("IPFIX");
    const int itemProxy = itemIndex(proxy);
    if (itemProxy >= 0) v.proxy = QString::number(itemProxy);
    v.lanIP = ip->text();
    v.lanMask = mask->text();
    v.lanGW = gw->text();
    v.lanDNS1 = dns1->text();
    v.lanDNS2 = dns2->text();
    v.proxy_ip = proxyIp->text();
    v.proxy_porta = proxyPorta->text();
    v.proxy_user = proxyUser->text();
    v.proxy_senha = proxySenha->text();
    return v;
}

ModemGprs GrupoInterfaceRede::modem() const {
    ModemGprs m;
    // Any item but DHCP counts as fixed, including typed text that names no item (-1).
    m.ipFixo = itemIndex(rede) != 0;
    m.lanIP = ip->text();
    m.lanMask = mask->text();
    m.lanGW = gw->text();
    m.lanDNS1 = dns1->text();
    m.lanDNS2 = dns2->text();
    // The raw index goes to the modem, and it is -1 when no proxy item is chosen.
    m.proxy = itemIndex(proxy);
    m.proxy_ip = proxyIp->text();
    m.proxy_porta = proxyPorta->text();
    m.proxy_user = proxyUser->text();
    m.proxy_senha = proxySenha->text();
    return m;
}
