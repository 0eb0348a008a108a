/*
 * Reads and writes a one-table XML datapacket of fixed fields and keeps its records in memory
 * between open() and close(). open() reads the file through a bounded regular-file read, decodes
 * it as UTF-8 or else through the ANSI codec, collects each ROW's known attributes and merges the
 * row versions along the CHANGE_LOG parent chain into one record per root row. Reads and edits go
 * to the first record; edits collect in a single buffer that starts from that record, or from an
 * empty one when none exists. post() folds the buffer back and rewrites the whole file,
 * owner-only, through toDatapacket().
 */
#include "core/parametros_dataset.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "core/ansi_codec.h"
#include "core/atomic_file.h"
#include "core/platform.h"
#include "core/text_encoding.h"

namespace {

using FieldType = ParametrosDataset::FieldType;

// Heads every written file: toDatapacket prepends it to the writer's body, which carries no
// declaration of its own.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" standalone=\"yes\"?>";

// Row states of the datapacket's change log.
constexpr int kRowDeleted = 2;
// RowState is read as bit flags: open() takes a version as a deletion when bit 2 is set, and a ROW
// without a number in RowState counts as inserted. Every written row carries 4.
constexpr int kRowInserted = 4;

// Far above any datapacket of the one record, however many versions of it the file keeps.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

// Paths in error texts use the platform's separators.
QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Why the file was not read.
QString readFailure(const QString& path, const platform::BoundedRead& file) {
    // Only these two refusals get their own sentence; Folder, Failed and any other status fall to
    // the general message. Missing never arrives here from open(), which handles it before.
    switch (file.status) {
        case platform::ReadStatus::NotRegular:
            return QStringLiteral("O arquivo \"%1\" não é um arquivo comum e não foi lido.")
                .arg(nativePath(path));
        case platform::ReadStatus::TooLarge:
            return QStringLiteral(
                       "O arquivo \"%1\" tem %2 bytes, acima do limite de %3 bytes, e não foi lido.")
                .arg(nativePath(path))
                .arg(file.size)
                .arg(kMaxFileBytes);
        default:
            break;
    }
    return QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(nativePath(path));
}

// XML 1.0 cannot carry most control characters, lone surrogates or U+FFFE/U+FFFF; a value holding
// one would make the whole file unreadable at the next start.
QString xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // A well-formed pair is copied whole and the loop skips its low half, so any surrogate
        // that reaches the next test is a lone one and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) continue;
        // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0
        // allows.
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') continue;
        out += c;
    }
    return out;
}

// Cuts to the width in characters, never between the two halves of a surrogate pair.
QString cutToWidth(QString text, int width) {
    // Width 0 (the integer field) or a text already within the width comes back unchanged.
    if (width <= 0 || text.size() <= width) return text;
    qsizetype end = width;
    // Example: width 4 on "abc" followed by a surrogate pair: the fourth unit is the high half, so
    // end drops to 3 and the result is "abc", one short of the width rather than half a character.
    if (text[end - 1].isHighSurrogate()) --end;
    text.truncate(end);
    return text;
}

// The datapacket's fieldtype names, written into the FIELDS metadata.
QString fieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::String:
            return QStringLiteral("string");
        case FieldType::Integer:
            return QStringLiteral("i4");
        case FieldType::Memo:
            return QStringLiteral("bin.hex");
        case FieldType::WideString:
            return QStringLiteral("string.uni");
    }
    return {};
}

// A field the ROW leaves out is absent from the hash, not null, so merging keeps the earlier
// version's value for it.
struct ParsedRow {
    QHash<int, QString> values;  // field index -> value
    int rowState = kRowInserted;
};

}  // namespace

// This order is the index order of every Record and the order of the written metadata and row
// attributes.
const QList<ParametrosDataset::FieldDef>& ParametrosDataset::fields() {
    static const QList<FieldDef> list = {
        {"tipoInter", FieldType::String, 4},    {"SSID", FieldType::String, 32},
        {"seg", FieldType::String, 8},          {"codigo", FieldType::String, 64},
        {"tipoLan", FieldType::String, 8},      {"lanIP", FieldType::String, 15},
        {"lanMask", FieldType::String, 15},     {"lanGW", FieldType::String, 15},
        {"lanDNS1", FieldType::String, 15},     {"lanDNS2", FieldType::String, 15},
        {"usuario", FieldType::String, 64},     {"senha", FieldType::String, 64},
        {"proxy", FieldType::String, 1},        {"proxy_ip", FieldType::String, 15},
        {"proxy_porta", FieldType::String, 5},  {"proxy_user", FieldType::String, 64},
        {"proxy_senha", FieldType::String, 64}, {"CNPJContribuinte", FieldType::String, 14},
        {"uf", FieldType::String, 2},           {"TipoCert", FieldType::Integer, 0},
        {"CSR", FieldType::Memo, 1024},         {"Assinatura", FieldType::WideString, 344},
        {"CNPJSH", FieldType::String, 14},
    };
    return list;
}

ParametrosDataset::ParametrosDataset(QString filePath) : m_filePath(std::move(filePath)) {}

const QString& ParametrosDataset::filePath() const {
    return m_filePath;
}

// A linear search of the fixed list; -1 for any name it does not hold, which each caller treats as
// an unknown field.
int ParametrosDataset::fieldIndex(const QString& name) {
    const auto& list = fields();
    for (int i = 0; i < list.size(); ++i) {
        if (name.compare(QLatin1String(list[i].name), Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// One unset optional per field: every field null.
ParametrosDataset::Record ParametrosDataset::emptyRecord() const {
    return Record(fields().size());
}

bool ParametrosDataset::open(QString* error) {
    // A second call keeps the loaded records and any edit in progress.
    if (m_open) return true;
    m_records.clear();
    m_editBuffer.reset();
    // No file yet reads as an open, empty dataset; the first post creates the file.
    if (!QFileInfo::exists(m_filePath)) {
        m_open = true;
        return true;
    }

    // Only a regular file is read (a link to one is followed): a pipe or device under the name
    // never holds the start, and it stays closed like any file that cannot be read, so no post
    // replaces it.
    platform::BoundedRead file = platform::readRegularFile(m_filePath, kMaxFileBytes, {.followLink = true});
    if (file.status == platform::ReadStatus::Missing) {  // gone since it was looked at
        m_open = true;
        return true;
    }
    if (file.status != platform::ReadStatus::Ok) {
        if (error) *error = readFailure(m_filePath, file);
        return false;
    }
    const QByteArray bytes = std::move(file.bytes);

    QXmlStreamReader xml;
    // Valid UTF-8 is parsed as bytes; anything else is first turned into text by the ANSI codec,
    // so a file in the older single-byte encoding still parses.
    if (text_encoding::isValidUtf8(bytes)) {
        xml.addData(bytes);
    } else {
        xml.addData(ansi::toUnicode(bytes));
    }

    QList<ParsedRow> rows;
    QString changeLog;
    QStringList openElements;
    // openElements holds the path of open elements, so PARAMS and ROW count only under METADATA
    // and ROWDATA and are ignored elsewhere. A root other than DATAPACKET raises an error, which
    // also ends the loop.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::EndElement) {
            openElements.removeLast();
            continue;
        }
        if (xml.tokenType() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        const QString parent = openElements.isEmpty() ? QString() : openElements.last();
        openElements.append(name);
        if (parent.isEmpty() && name != QLatin1String("DATAPACKET")) {
            xml.raiseError(QStringLiteral("o elemento raiz não é DATAPACKET"));
        } else if (name == QLatin1String("PARAMS") && parent == QLatin1String("METADATA")) {
            changeLog = xml.attributes().value(QLatin1String("CHANGE_LOG")).toString();
        } else if (name == QLatin1String("ROW") && parent == QLatin1String("ROWDATA")) {
            ParsedRow row;
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                const QString attributeName = attribute.name().toString();
                if (attributeName == QLatin1String("RowState")) {
                    bool ok = false;
                    const int state = attribute.value().toInt(&ok);
                    // A RowState that is not a number keeps the default inserted state.
                    if (ok) row.rowState = state;
                    continue;
                }
                const int index = fieldIndex(attributeName);
                // Attributes that name no field are dropped, and values are cut to the field's
                // width as setField cuts them.
                if (index >= 0)
                    row.values.insert(index, cutToWidth(attribute.value().toString(), fields()[index].width));
            }
            rows.append(row);
        }
    }
    // No record has been added to m_records yet, so a parse error leaves the dataset closed and
    // empty.
    if (xml.hasError()) {
        if (error) {
            *error =
                QStringLiteral("O arquivo \"%1\" não é um pacote de dados válido: %2 (linha %3, coluna %4).")
                    .arg(nativePath(m_filePath), xml.errorString())
                    .arg(xml.lineNumber())
                    .arg(xml.columnNumber());
        }
        return false;
    }

    // Rows are numbered from 1 in file order; the change log names each version's parent row.
    QList<int> parentOf(rows.size() + 1, 0);
    // Triples "row parent state"; parentOf[row] stays 0 for a root, and slot 0 is unused. A row or
    // parent out of range, a row naming itself and a trailing incomplete triple are ignored; a
    // word that is no number reads as 0.
    const QStringList numbers = changeLog.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 2 < numbers.size(); i += 3) {
        const int row = numbers[i].toInt();
        const int parent = numbers[i + 1].toInt();
        if (row >= 1 && row <= rows.size() && parent >= 0 && parent <= rows.size() && parent != row) {
            parentOf[row] = parent;
        }
    }
    QList<int> rootOrder;
    QHash<int, Record> versions;
    QHash<int, bool> deleted;
    for (int row = 1; row <= rows.size(); ++row) {
        int root = row;
        // Follows parents up to the root; the step bound ends a cycle such as 2→3, 3→2 after
        // rows.size() steps. Example: log "1 0 4 2 1 8 3 2 8" gives row 3 → 2 → 1, so all three
        // versions fold into root 1.
        for (int steps = 0; parentOf[root] != 0 && steps < rows.size(); ++steps) root = parentOf[root];
        if (!versions.contains(root)) {
            rootOrder.append(root);
            versions.insert(root, emptyRecord());
        }
        Record& record = versions[root];
        const ParsedRow& version = rows[row - 1];
        for (auto it = version.values.cbegin(); it != version.values.cend(); ++it)
            record[it.key()] = it.value();
        // Versions apply in file order, so each overwrites only the fields it lists, and only the
        // last version's state decides whether the record is deleted.
        deleted[root] = (version.rowState & kRowDeleted) != 0;
    }
    // Records keep the file order of their roots' first appearance; deleted ones are left out.
    for (int root : std::as_const(rootOrder)) {
        if (!deleted.value(root)) m_records.append(versions.value(root));
    }
    m_open = true;
    return true;
}

bool ParametrosDataset::isOpen() const {
    return m_open;
}

void ParametrosDataset::close() {
    m_open = false;
    m_records.clear();
    m_editBuffer.reset();
    m_appending = false;
}

int ParametrosDataset::recordCount() const {
    return m_open ? int(m_records.size()) : 0;
}

const ParametrosDataset::Record* ParametrosDataset::currentRecord() const {
    if (!m_open) return nullptr;
    // While editing, readers see the unposted buffer; otherwise the first record, or null when
    // there is none.
    if (m_editBuffer) return &*m_editBuffer;
    return m_records.isEmpty() ? nullptr : &m_records.first();
}

QString ParametrosDataset::fieldAsString(const QString& name) const {
    const Record* record = currentRecord();
    const int index = fieldIndex(name);
    if (!record || index < 0) return {};
    return record->at(index).value_or(QString());
}

int ParametrosDataset::fieldAsInteger(const QString& name) const {
    bool ok = false;
    // Trimmed, so " 3 " reads 3; null, empty and non-numeric texts all give 0, the same as a
    // stored 0.
    const int value = fieldAsString(name).trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool ParametrosDataset::isNull(const QString& name) const {
    const Record* record = currentRecord();
    const int index = fieldIndex(name);
    return !record || index < 0 || !record->at(index).has_value();
}

void ParametrosDataset::edit() {
    if (!m_open || m_editBuffer) return;
    // Tells post() whether to append the buffer or overwrite the first record.
    m_appending = m_records.isEmpty();
    m_editBuffer = m_appending ? emptyRecord() : m_records.first();
}

bool ParametrosDataset::isEditing() const {
    return m_editBuffer.has_value();
}

bool ParametrosDataset::setField(const QString& name, const QString& value) {
    const int index = fieldIndex(name);
    if (!m_open || index < 0) return false;
    const FieldDef& field = fields()[index];
    QString stored;
    if (field.type == FieldType::Integer) {
        // The integer field stores the number as QString::number prints it, so "007" is kept as
        // "7"; a text outside int's range fails toInt and nothing is set.
        if (value.trimmed().isEmpty()) return setFieldNull(name);  // as an empty edit clears a number
        bool ok = false;
        const int number = value.trimmed().toInt(&ok);
        if (!ok) return false;
        stored = QString::number(number);
    } else {
        // Unsafe characters are dropped before the cut, so they take no part of the width.
        stored = cutToWidth(xmlSafe(value), field.width);
    }
    // A no-op while already editing, so successive sets accumulate in one buffer.
    edit();
    (*m_editBuffer)[index] = stored;
    return true;
}

bool ParametrosDataset::setFieldInteger(const QString& name, int value) {
    return setField(name, QString::number(value));
}

bool ParametrosDataset::setFieldNull(const QString& name) {
    const int index = fieldIndex(name);
    if (!m_open || index < 0) return false;
    edit();
    (*m_editBuffer)[index].reset();
    return true;
}

bool ParametrosDataset::post(QString* error) {
    if (!m_open) {
        if (error) *error = QStringLiteral("O conjunto de dados de parâmetros não está aberto.");
        return false;
    }
    if (!m_editBuffer) return true;
    if (m_appending) {
        // The buffer is folded into m_records before the write, so after a failed write the
        // in-memory record already holds the posted values.
        m_records.append(*m_editBuffer);
    } else {
        m_records.first() = *m_editBuffer;
    }
    m_editBuffer.reset();
    m_appending = false;

    // The record holds the Wi-Fi key and the proxy and PPPoE passwords.
    QString reason;
    // Writes every record, not only the first.
    if (!atomic_file::write(m_filePath, toDatapacket(), atomic_file::Access::OwnerOnly, &reason)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                         .arg(nativePath(m_filePath), reason);
        return false;
    }
    return true;
}

// Discards the buffer; an append happens only on post, so the records stay as last posted.
void ParametrosDataset::cancel() {
    m_editBuffer.reset();
    m_appending = false;
}

QByteArray ParametrosDataset::toDatapacket() const {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const FieldDef& field : fields()) {
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), QLatin1String(field.name));
        xml.writeAttribute(QStringLiteral("fieldtype"), fieldTypeName(field.type));
        if (field.type == FieldType::Memo)
            xml.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Text"));
        // The datapacket counts a wide text's width in bytes, two per character.
        const int width = field.type == FieldType::WideString ? field.width * 2 : field.width;
        // The integer field's width 0 leaves WIDTH out, as defaultContent does.
        if (width > 0) xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(width));
    }
    xml.writeEndElement();  // FIELDS
    QStringList changeLog;
    // Every record is written as a fresh root: two records give "1 0 4 2 0 4". A file read with
    // several versions is thus written back with one row per record.
    for (qsizetype row = 1; row <= m_records.size(); ++row) {
        changeLog << QString::number(row) << QStringLiteral("0") << QString::number(kRowInserted);
    }
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeAttribute(QStringLiteral("CHANGE_LOG"), changeLog.join(u' '));
    xml.writeEndElement();  // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    for (const Record& record : m_records) {
        xml.writeEmptyElement(QStringLiteral("ROW"));
        xml.writeAttribute(QStringLiteral("RowState"), QString::number(kRowInserted));
        for (int i = 0; i < record.size(); ++i) {
            // A null field gets no attribute while an empty text gets an empty one, so null and
            // empty stay apart on the next read.
            if (record[i]) xml.writeAttribute(QLatin1String(fields()[i].name), *record[i]);
        }
    }
    xml.writeEndElement();  // ROWDATA
    xml.writeEndElement();  // DATAPACKET
    // The writer is never asked for a document start, so the declaration comes only from here; the
    // file ends with CR LF.
    return QByteArray(kDeclaration) + body + "\r\n";
}

QByteArray ParametrosDataset::defaultContent() {
    // Fixed bytes, not built by toDatapacket (they differ, e.g. the spaces after the declaration).
    // Its ROW leaves out seg, CNPJContribuinte, TipoCert, CSR, Assinatura and CNPJSH, so those
    // read as null.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"tipoInter\" fieldtype=\"string\" WIDTH=\"4\"/>"
        "<FIELD attrname=\"SSID\" fieldtype=\"string\" WIDTH=\"32\"/>"
        "<FIELD attrname=\"seg\" fieldtype=\"string\" WIDTH=\"8\"/>"
        "<FIELD attrname=\"codigo\" fieldtype=\"string\" WIDTH=\"64\"/>"
        "<FIELD attrname=\"tipoLan\" fieldtype=\"string\" WIDTH=\"8\"/>"
        "<FIELD attrname=\"lanIP\" fieldtype=\"string\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"lanMask\" fieldtype=\"string\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"lanGW\" fieldtype=\"string\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"lanDNS1\" fieldtype=\"string\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"lanDNS2\" fieldtype=\"string\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"usuario\" fieldtype=\"string\" WIDTH=\"64\"/>"
        "<FIELD attrname=\"senha\" fieldtype=\"string\" WIDTH=\"64\"/>"
        "<FIELD attrname=\"proxy\" fieldtype=\"string\" WIDTH=\"1\"/>"
        "<FIELD attrname=\"proxy_ip\" fieldtype=\"string\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"proxy_porta\" fieldtype=\"string\" WIDTH=\"5\"/>"
        "<FIELD attrname=\"proxy_user\" fieldtype=\"string\" WIDTH=\"64\"/>"
        "<FIELD attrname=\"proxy_senha\" fieldtype=\"string\" WIDTH=\"64\"/>"
        "<FIELD attrname=\"CNPJContribuinte\" fieldtype=\"string\" WIDTH=\"14\"/>"
        "<FIELD attrname=\"uf\" fieldtype=\"string\" WIDTH=\"2\"/>"
        "<FIELD attrname=\"TipoCert\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"CSR\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"1024\"/>"
        "<FIELD attrname=\"Assinatura\" fieldtype=\"string.uni\" WIDTH=\"688\"/>"
        "<FIELD attrname=\"CNPJSH\" fieldtype=\"string\" WIDTH=\"14\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA><ROWDATA>"
        "<ROW RowState=\"4\" tipoInter=\"ETHE\" SSID=\"\" codigo=\"\" tipoLan=\"DHCP\" "
        "lanIP=\"\" lanMask=\"\" lanGW=\"\" lanDNS1=\"\" lanDNS2=\"\" usuario=\"\" senha=\"\" "
        "proxy=\"0\" proxy_ip=\"\" proxy_porta=\"\" proxy_user=\"\" proxy_senha=\"\" uf=\"35\"/>"
        "</ROWDATA></DATAPACKET>\r\n");
}
