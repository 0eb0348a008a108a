#include <objbase.h>
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "core/platform.h"

namespace platform {

QString driverLibraryFileName() {
    return QStringLiteral("mfe.dll");
}

bool othersMayRead(const QString&) {
    return false;
}

std::optional<QString> readHiddenLine(const QString& prompt) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(input, &mode) != 0;
    if (console) {
        const std::wstring text = prompt.toStdWString();
        DWORD written = 0;
        WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), text.c_str(), DWORD(text.size()), &written, nullptr);
        SetConsoleMode(input, mode & ~DWORD(ENABLE_ECHO_INPUT));
    }
    std::wstring line;
    bool ended = true;
    for (;;) {
        wchar_t ch = 0;
        DWORD read = 0;
        const BOOL ok = console ? ReadConsoleW(input, &ch, 1, &read, nullptr)
                                : ReadFile(input, &ch, sizeof(char), &read, nullptr);
        if (!ok || read == 0) break;
        ended = false;
        if (ch == L'\n') break;
        if (ch != L'\r') line.push_back(ch);
    }
    if (console) {
        SetConsoleMode(input, mode);
        DWORD written = 0;
        WriteConsoleW(GetStdHandle(STD_ERROR_HANDLE), L"\r\n", 2, &written, nullptr);
    }
    if (ended) return std::nullopt;
    return QString::fromStdWString(line);
}

QString localDriverLibraryFolder() {
    return {};
}

QString defaultIntegradorRoot() {
    return QStringLiteral("C:\\Integrador");
}

EntryStamp entryStamp(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return {};
    EntryStamp stamp;
    stamp.type = info.isSymLink() || info.isJunction() ? EntryType::SymLink
                 : info.isFile()                       ? EntryType::Regular
                                                       : EntryType::Other;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changedNs = info.birthTime().toMSecsSinceEpoch() * 1000000;
    return stamp;
}

BoundedRead readRegularFile(const QString& path, qint64 maxBytes) {
    BoundedRead result;
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction() || !info.isFile()) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return result;
    if (file.isSequential()) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    if (file.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) return result;
    if (bytes.size() > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

bool restrictToOwner(const QString&) {
    return true;
}

OwnerOnlyCreation::OwnerOnlyCreation() = default;
OwnerOnlyCreation::~OwnerOnlyCreation() = default;

void prepareDeviceThread() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void finishDeviceThread() {
    CoUninitialize();
}

}  // namespace platform

std::optional<TEXEVersionData> GetEXEVersionData(const QString& fileName) {
    const std::wstring path = QDir::toNativeSeparators(fileName).toStdWString();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return std::nullopt;
    QByteArray buffer(int(size), '\0');
    if (!GetFileVersionInfoW(path.c_str(), 0, size, buffer.data())) return std::nullopt;
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(buffer.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
        length < sizeof(Translation))
        return std::nullopt;
    const QString prefix = QStringLiteral("\\StringFileInfo\\%1%2\\")
                               .arg(translation->language, 4, 16, QLatin1Char('0'))
                               .arg(translation->codePage, 4, 16, QLatin1Char('0'));
    auto value = [&](const char* name) {
        const std::wstring query = (prefix + QLatin1String(name)).toStdWString();
        wchar_t* text = nullptr;
        UINT chars = 0;
        if (VerQueryValueW(buffer.data(), query.c_str(), reinterpret_cast<void**>(&text), &chars) && text)
            return QString::fromWCharArray(text);
        return QString();
    };
    TEXEVersionData d;
    d.CompanyName = value("CompanyName");
    d.FileDescription = value("FileDescription");
    d.FileVersion = value("FileVersion");
    d.InternalName = value("InternalName");
    d.LegalCopyright = value("LegalCopyright");
    d.LegalTrademarks = value("LegalTrademarks");
    d.OriginalFileName = value("OriginalFileName");
    d.ProductName = value("ProductName");
    d.ProductVersion = value("ProductVersion");
    d.Comments = value("Comments");
    d.PrivateBuild = value("PrivateBuild");
    d.SpecialBuild = value("SpecialBuild");
    return d;
}
