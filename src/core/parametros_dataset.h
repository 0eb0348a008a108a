#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The parameters dataset: one table of fixed fields kept in an XML datapacket file
// (Parametros.xml beside the program). Every reader and writer uses the first record.
//
// The dataset is opened once and stays open for the whole run; every post() writes the whole
// file at once and atomically, so a crash never loses a posted record nor leaves a torn file.
//
// Reading: a datapacket may hold several versions of a row (an inserted row and its later
// modifications, tied together by the CHANGE_LOG triples "row parent state"). The current record
// is the last version of the row; a field that version leaves out keeps the value of the earlier
// version, so a version that lists only its changed fields still reads whole. A record whose last
// version is a deletion is dropped. The field list is the program's own; field attributes the
// program does not know are ignored.
//
// Writing: the same METADATA as the default file, CHANGE_LOG "1 0 4" (one triple per record) and
// one ROW RowState="4" per record, with an attribute per non-null field. The bytes are UTF-8
// under a declaration without encoding; a file that is not valid UTF-8 is read as Windows-1252,
// as older files were written.
class ParametrosDataset {
public:
    enum class FieldType { String, Integer, Memo, WideString };
    struct FieldDef {
        const char* name;
        FieldType type;
        int width;  // characters; 0 for the integer
    };
    // The fields in file order.
    static const QList<FieldDef>& fields();

    explicit ParametrosDataset(QString filePath);
    const QString& filePath() const;

    // Loads the file when it exists, else starts empty (fields, no record). No-op when open.
    // False with a Portuguese error text when the file exists but cannot be read or parsed (the
    // dataset then stays closed).
    bool open(QString* error = nullptr);
    bool isOpen() const;
    void close();  // no write: posts are already on disk
    int recordCount() const;

    // Field names match without regard to case. While editing, the edited values are read.
    QString fieldAsString(const QString& name) const;  // empty for null, unknown field or closed dataset
    int fieldAsInteger(const QString& name) const;     // 0 when null/not a number
    bool isNull(const QString& name) const;            // true also for an unknown field or closed dataset

    // Starts editing the first record; appends one on an empty dataset. No-op when closed or already editing.
    void edit();
    bool isEditing() const;
    // The value is cut to the field's width; characters XML cannot carry are dropped. Starts the
    // edit when none is in progress. False (nothing set) for a closed dataset, an unknown field or a
    // text that is not a number for the integer field (an empty text makes it null).
    bool setField(const QString& name, const QString& value);
    bool setFieldInteger(const QString& name, int value);
    bool setFieldNull(const QString& name);

    // Ends the edit and writes the file at once. True without writing when nothing is being edited.
    // False with a Portuguese error text when the dataset is closed or the file cannot be written;
    // in the latter case the record keeps the posted values and the next post writes them again.
    bool post(QString* error = nullptr);
    void cancel();

    QByteArray toDatapacket() const;     // what post() writes
    static QByteArray defaultContent();  // the default Parametros.xml, byte for byte

private:
    using Record = QList<std::optional<QString>>;

    static int fieldIndex(const QString& name);
    const Record* currentRecord() const;
    Record emptyRecord() const;

    QString m_filePath;
    bool m_open = false;
    QList<Record> m_records;
    std::optional<Record> m_editBuffer;
    bool m_appending = false;
};
