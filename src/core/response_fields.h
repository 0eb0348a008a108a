#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// Appends the fields of text to list, splitting at any separator character; characters of skip are
// passed over at the start of each field. Two separators in a row give an empty field, a trailing
// separator a last empty field. An empty text or no list appends nothing. Returns how many fields
// were appended; the list is not emptied first.
int ExtractStrings2(const QSet<QChar>& separators, const QSet<QChar>& skip, const QString& text,
                    QStringList* list);

// The fields of one device response (items counted from 0: item 1 is the result code).
// at() throws CampoAusente for an item the response does not have, so that a reading that runs
// past a short response ends where it is, the way every operation reads its answer.
class CampoAusente : public std::out_of_range {
public:
    explicit CampoAusente(int index);
};

class CamposRetorno {
public:
    CamposRetorno() = default;
    explicit CamposRetorno(const QString& retorno);  // splits at "|"

    const QString& at(int index) const;
    QString value(int index) const;  // empty for an item that does not exist
    int size() const { return int(m_items.size()); }
    const QStringList& items() const { return m_items; }

private:
    QStringList m_items;
};

// The status-line text for a response: re-read as UTF-8, masked (mascara::texto) and cut to 110
// characters plus " ...".
QString textoStatus(const QString& text);

// The SEFAZ window's memo text for a response, or nothing when the response carries no SEFAZ code:
// "Código: " + code, an empty line, the message, each masked. Association results ("130..") carry a warning
// code in item 2, which moves the code and message one item on.
std::optional<QString> mensagemSefaz(const CamposRetorno& campos);
