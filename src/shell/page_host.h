#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "core/start_options.h"

class Acesso;
class CallSequence;
class ParametrosDataset;
class Prompter;
struct SituacaoAcesso;

// What the window tells its pages as it happens; pages connect to these instead of being written to.
class HostEvents : public QObject {
    Q_OBJECT
signals:
    // A device call drew a new session number.
    void numSessaoMudou(const QString& numSessao);
    // The access mode changed or the library was loaded again: the main page shows where calls go.
    void acessoMudou();
};

// What the window offers its pages. A page talks to this and never to the window itself. Pages take
// values and keep what they need: the response comes with the call's reading (Resposta, with its
// session number), the prompt's code from pedeCodigoAtivacao, the failure text from
// msgFalhaComunicacao. The window holds nothing a page writes. Names are lower camel case: the
// specified names of the window's state and helpers (numSessao, msgFalhaComunicacao, dllCarregada,
// cds, mostrastatus) in Portuguese, the kit's in English.
class PageHost {
public:
    virtual ~PageHost() = default;

    virtual Prompter& prompter() = 0;
    virtual ParametrosDataset& cds() = 0;
    virtual CallSequence& calls() = 0;
    virtual HostEvents& events() = 0;

    virtual void mostrastatus(const QString& text) = 0;
    // The folder where the program's files live: beside the program, or the user's data folder when
    // the program is installed.
    virtual QString programFolder() const = 0;
    // The command line the program was started with.
    virtual const LinhaDeComando& linhaDeComando() const = 0;
    // Where device calls go, as the main page shows it.
    virtual const SituacaoAcesso& situacaoAcesso() const = 0;
    // The session number of the last device call; "000000" before the first.
    virtual QString numSessao() const = 0;
    // Why the device cannot be reached in the current access mode (shown for a busy device).
    virtual QString msgFalhaComunicacao() const = 0;
    // The access the calls go by (mode, library, Integrador folder), as it is now.
    virtual const Acesso& acesso() const = 0;
    // Asks for the current activation code with FValida: the trimmed code, or nothing when the
    // prompt was closed without "Validar". The only way a page gets the prompt's code; a page that
    // reads it again later keeps the value.
    virtual std::optional<QString> pedeCodigoAtivacao() = 0;
};
