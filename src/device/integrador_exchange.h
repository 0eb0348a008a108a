#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include "core/remove_escapes.h"
#include "device/clock.h"
#include "device/device_access.h"

// Device access through the Integrador service: each call writes a request file into
// <root>/Input and waits for the service's answer in <root>/Output.
class IntegradorExchange : public DeviceAccess {
public:
    // rootDir holds Input and Output. clock may be null (system clock); it must outlive the object.
    explicit IntegradorExchange(QString rootDir, Clock* clock = nullptr);

    // Writes the request and waits, without busying the processor, for its answer until the
    // method's wait time runs out. Returns the answer, the service's error text, the busy text of
    // the method when no answer came in time, a message naming the file and its size at once when
    // the answer is too large to be read, or the two-line message at once when the request cannot
    // be written. Runs a local event loop in the calling thread (any thread).
    // When no answer came in time, the request file is deleted if it is still the one written
    // (same stamp, a regular file; a link or a file put in its place stays), and the request is
    // remembered for the rest of the process: its answer, should it come during a later call over
    // the same folder (by this object or another), is deleted then.
    QByteArray call(MfeFunction function, std::int32_t numeroSessao, const QList<MfeArg>& args) override;
    // The same, with the kind: missing folders and a method the Integrador does not offer are
    // SemBiblioteca, no answer in time SemResposta (its text is the busy text all the same), an
    // answer too large to read Ilegivel; an answer taken is judged by its text.
    DeviceAnswer answer(MfeFunction function, std::int32_t numeroSessao, const QList<MfeArg>& args) override;
    QString accessMode() const override { return QStringLiteral("INTEGRADOR"); }

    // Replaces every method's wait time (tests); nullopt restores the methods' own.
    void setWaitOverride(std::optional<std::chrono::milliseconds> wait) { waitOverride_ = wait; }
    // How often the output folder is looked at when no change is reported.
    void setRescanInterval(std::chrono::milliseconds interval) { rescanInterval_ = interval; }

    QString inputDir() const;
    QString outputDir() const;

private:
    QString rootDir_;
    Clock* clock_;
    std::optional<std::chrono::milliseconds> waitOverride_;
    std::chrono::milliseconds rescanInterval_{1000};
};

// The answer when no answer came in time: the session number with at least six digits, the
// method's busy code and "SAT em processamento. Tente novamente.".
QByteArray integradorBusyText(const MfeFunctionInfo& method, std::int32_t numeroSessao);
