// Appends entries to a journal, as a second program would: journal_writer <file> <bound> <count>
// <first session>. A count of 0 appends until killed. Prints "ok <session>" after each committed
// append; exits 1 on the first append that fails.
#include <QCoreApplication>
#include <QTextStream>

#include "device/call_journal.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5) return 2;
    const CallJournal journal(a[1], a[2].toInt());
    const int count = a[3].toInt();
    const int first = a[4].toInt();
    QTextStream out(stdout);
    for (int i = 0; count == 0 || i < count; ++i) {
        JournalEntry e = entradaDaChamada(QStringLiteral("DLL"), MfeFunction::ConsultarSAT, first + i,
                                          "000001|08000|MFE em operação|||", std::chrono::milliseconds(3));
        e.sessao = first + i;
        if (!journal.append(e)) return 1;
        out << "ok " << e.sessao << Qt::endl;
    }
    return 0;
}
