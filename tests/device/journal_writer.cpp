// A second program at the journal. journal_writer <file> <bound> <count> <first session> appends
// entries, waiting up to 5 s for another program's lock: a count of 0 appends until killed; it prints "ok <session>" after each committed append
// and exits 1 on the first append that fails, saying why on its error output. journal_writer <file> hold <seconds> takes the
// journal's write lock (BEGIN IMMEDIATE), prints "held" and keeps it that long.
#include <QCoreApplication>
#include <QTextStream>
#include <QThread>
#include <sqlite3.h>

#include "device/call_journal.h"

namespace {

int hold(const QString& path, int seconds) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 1;
    }
    QTextStream(stdout) << "held" << Qt::endl;
    QThread::sleep(seconds);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 4 && a[2] == QLatin1String("hold")) return hold(a[1], a[3].toInt());
    if (a.size() != 5) return 2;
    // A batch of appends, waiting for the other program's lock as long as an append may need.
    const CallJournal journal(a[1], a[2].toInt(), std::chrono::seconds(5));
    const int count = a[3].toInt();
    const int first = a[4].toInt();
    QTextStream out(stdout);
    for (int i = 0; count == 0 || i < count; ++i) {
        JournalEntry e = entradaDaChamada(QStringLiteral("DLL"), MfeFunction::ConsultarSAT, first + i,
                                          "000001|08000|MFE em operação|||", std::chrono::milliseconds(3));
        e.sessao = first + i;
        QString motivo;
        if (!journal.append(e, &motivo)) {
            QTextStream(stderr) << motivo << Qt::endl;
            return 1;
        }
        out << "ok " << e.sessao << Qt::endl;
    }
    return 0;
}
