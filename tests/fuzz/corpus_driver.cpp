// Runs a harness without libFuzzer: every file of the corpus folders (or the files) named on the
// command line, then a number of variants of each, made by a fixed-seed generator so that a run
// can be repeated. MFE_FUZZ_VARIANTS sets how many variants per input (default 200; 0 for the
// corpus alone).

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "fuzz_target.h"

namespace {

void run(const QByteArray& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.constData()),
                           std::size_t(input.size()));
}

// One random edit: a byte changed, inserted or removed, a piece repeated, or the input cut.
QByteArray variant(QByteArray bytes, std::mt19937& random) {
    const int edits = 1 + int(random() % 4);
    for (int i = 0; i < edits; ++i) {
        const auto at = [&] {
            return bytes.isEmpty() ? 0 : qsizetype(random() % std::uint32_t(bytes.size()));
        };
        static const char kInteresting[] = "<>&;|=[]\r\n\"'\x00\xEF\xBB\xBF\xFF\xFE\xC3";
        const char byte = random() % 2 ? char(random()) : kInteresting[random() % (sizeof kInteresting - 1)];
        switch (random() % 5) {
            case 0:
                if (!bytes.isEmpty()) bytes[at()] = byte;
                break;
            case 1:
                bytes.insert(at(), byte);
                break;
            case 2:
                if (!bytes.isEmpty()) bytes.remove(at(), 1 + qsizetype(random() % 8));
                break;
            case 3: {
                const qsizetype from = at();
                const QByteArray piece = bytes.mid(from, 1 + qsizetype(random() % 32));
                bytes.insert(at(), piece);
                break;
            }
            default:
                bytes.truncate(at());
                break;
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const char* setting = std::getenv("MFE_FUZZ_VARIANTS");
    const int variants = setting ? std::atoi(setting) : 200;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) files << it.next();
        } else {
            files << arg;
        }
    }
    files.sort();
    if (files.isEmpty()) {
        std::fprintf(stderr, "uso: %s <pasta do corpus ou arquivos>...\n", argv[0]);
        return 2;
    }
    std::mt19937 random(20261213);
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "não foi possível ler %s\n", qPrintable(path));
            return 2;
        }
        const QByteArray input = file.readAll();
        run(input);
        for (int i = 0; i < variants; ++i) run(variant(input, random));
    }
    std::printf("%lld entradas, %d variantes de cada\n", static_cast<long long>(files.size()), variants);
    return 0;
}
