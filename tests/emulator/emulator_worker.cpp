// Sells through the driver library from a process of its own; prints each answer's result code and
// key. Arguments: library path, number of sales, first session number.

#include <QCoreApplication>
#include <QLibrary>
#include <QTextStream>

#include "emulator_fixture.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    QLibrary library(args.at(1));
    using Sale = const char* (*)(std::int32_t, const char*, const char*);
    const auto enviar = reinterpret_cast<Sale>(library.resolve("EnviarDadosVenda"));
    if (!enviar) return 3;
    const int count = args.at(2).toInt();
    const int firstSession = args.at(3).toInt();
    const std::string sale = emu_test::defaultSale();
    QTextStream out(stdout);
    for (int i = 0; i < count; ++i) {
        const QString answer =
            QString::fromUtf8(enviar(firstSession + i, emu_test::kCode.c_str(), sale.c_str()));
        out << answer.section(u'|', 1, 1) << ' ' << answer.section(u'|', 8, 8) << '\n';
    }
    return 0;
}
