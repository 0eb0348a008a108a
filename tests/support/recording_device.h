#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QQueue>
#include <QString>
#include <functional>
#include <variant>

#include "core/ansi_codec.h"
#include "device/device_access.h"

// A device for tests: keeps every call with its arguments and answers from a script, in order.
// An answer may be a fixed response or a function of the call (to check an argument and answer
// at once). A call with no answer left is recorded as a problem and answered with an empty text.
class RecordingDevice : public DeviceAccess {
public:
    struct Call {
        MfeFunction function;
        std::int32_t numeroSessao;
        QList<MfeArg> args;
        // Argument n as a text (decoded from the ANSI code page) or as an integer.
        QString text(int n) const {
            auto* v = n < args.size() ? std::get_if<QByteArray>(&args[n]) : nullptr;
            return v ? ansi::toUnicode(*v) : QString();
        }
        QByteArray bytes(int n) const {
            auto* v = n < args.size() ? std::get_if<QByteArray>(&args[n]) : nullptr;
            return v ? *v : QByteArray();
        }
        int integer(int n) const {
            auto* v = n < args.size() ? std::get_if<std::int32_t>(&args[n]) : nullptr;
            return v ? *v : -1;
        }
    };
    using Answer = std::function<QByteArray(const Call&)>;

    void answer(const QByteArray& response) {
        answer([response](const Call&) { return response; });
    }
    void answer(Answer answer) {
        QMutexLocker lock(&m_mutex);
        m_answers.enqueue(std::move(answer));
    }
    // Answers "<session>|<code>|<message>|..." with the session number the call carried, in six
    // digits as devices write it.
    void answerWithSession(const QByteArray& afterSession) {
        answer([afterSession](const Call& c) {
            return QByteArray::number(c.numeroSessao).rightJustified(6, '0') + '|' + afterSession;
        });
    }

    QList<Call> calls() const {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    Call last() const {
        QMutexLocker lock(&m_mutex);
        return m_calls.isEmpty() ? Call{} : m_calls.last();
    }
    int count() const {
        QMutexLocker lock(&m_mutex);
        return int(m_calls.size());
    }
    QStringList problems() const {
        QMutexLocker lock(&m_mutex);
        QStringList out = m_problems;
        if (!m_answers.isEmpty())
            out << QStringLiteral("%1 device answer(s) never used").arg(m_answers.size());
        return out;
    }

    QByteArray call(MfeFunction function, std::int32_t numeroSessao, const QList<MfeArg>& args) override {
        Answer answer;
        Call c{function, numeroSessao, args};
        {
            QMutexLocker lock(&m_mutex);
            m_calls.append(c);
            if (m_answers.isEmpty()) {
                m_problems << QStringLiteral("unexpected device call: %1")
                                  .arg(QLatin1String(mfeFunctionInfo(function).exportName));
                return {};
            }
            answer = m_answers.dequeue();
        }
        return answer(c);
    }

private:
    mutable QMutex m_mutex;
    QList<Call> m_calls;
    QQueue<Answer> m_answers;
    QStringList m_problems;
};
