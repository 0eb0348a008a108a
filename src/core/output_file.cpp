#include "core/output_file.h"

#include "core/platform_output.h"

namespace output_file {

Result write(const QString& path, const QByteArray& bytes, atomic_file::Access access, QString* reason) {
    QString error;
    switch (platform::writeRegularFile(path, bytes, access == atomic_file::Access::OwnerOnly, &error)) {
        case platform::OutputResult::Written:
            return Result::Written;
        case platform::OutputResult::Folder:
            if (reason)
                *reason = QStringLiteral("O nome indica uma pasta, não um arquivo; nada foi gravado.");
            return Result::Refused;
        case platform::OutputResult::NotRegular:
            if (reason)
                *reason = QStringLiteral(
                    "O nome indica um dispositivo, um pipe ou um socket, não um arquivo comum; nada foi "
                    "gravado nem substituído.");
            return Result::Refused;
        case platform::OutputResult::Failed:
            break;
    }
    if (reason) *reason = error;
    return Result::Failed;
}

}  // namespace output_file
