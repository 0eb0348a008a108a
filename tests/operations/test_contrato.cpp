// The operation contract holds at compile time: functions of another form do not pass the check
// the table of operations (operations/operacoes.cpp) makes of every operation.
#include <QTest>

#include "operations/consulta_mfe.h"
#include "operations/contrato.h"

namespace {

// Whether the check accepts these parts as an operation.
template <typename Entrada, typename Campo, auto valida, auto pedido, auto le>
concept Aceita = requires {
    segueContrato<Entrada, Campo>(valida, pedido, le);
};

namespace certa {
struct Entrada {};
enum class Campo {};
std::optional<Recusa<Campo>> valida(const Entrada&) {
    return std::nullopt;
}
DeviceRequest pedido(const Entrada&) {
    return mfe::consultarSAT();
}
Desfecho le(const Resposta&, const QString&) {
    return {};
}
struct Derivado : Desfecho {};
Derivado leDerivado(const Resposta&, const QString&) {
    return {};
}
}  // namespace certa

namespace errada {
struct Outra {};
enum class OutroCampo {};
std::optional<Recusa<certa::Campo>> validaOutra(const Outra&) {
    return std::nullopt;
}
std::optional<Recusa<OutroCampo>> validaOutroCampo(const certa::Entrada&) {
    return std::nullopt;
}
DeviceRequest pedidoDoCodigo(const QString&) {
    return mfe::consultarSAT();
}
Desfecho leSemFalha(const Resposta&) {
    return {};
}
Desfecho leComModo(int, const Resposta&, const QString&) {
    return {};
}
QString leTexto(const Resposta&, const QString&) {
    return {};
}
}  // namespace errada

using E = certa::Entrada;
using C = certa::Campo;

static_assert(Aceita<E, C, &certa::valida, &certa::pedido, &certa::le>);
static_assert(Aceita<E, C, &certa::valida, &certa::pedido, &certa::leDerivado>);
static_assert(Aceita<consulta_mfe::Entrada, consulta_mfe::Campo, &consulta_mfe::valida, &consulta_mfe::pedido,
                     &consulta_mfe::le>);
static_assert(!Aceita<E, C, &errada::validaOutra, &certa::pedido, &certa::le>);
static_assert(!Aceita<E, C, &errada::validaOutroCampo, &certa::pedido, &certa::le>);
static_assert(!Aceita<E, C, &certa::valida, &errada::pedidoDoCodigo, &certa::le>);
static_assert(!Aceita<E, C, &certa::valida, &certa::pedido, &errada::leSemFalha>);
static_assert(!Aceita<E, C, &certa::valida, &certa::pedido, &errada::leComModo>);
static_assert(!Aceita<E, C, &certa::valida, &certa::pedido, &errada::leTexto>);

}  // namespace

class TestContrato : public QObject {
    Q_OBJECT
private slots:
    // The checks above are the test; this one runs the accepted parts once.
    void aceitas() {
        QVERIFY(!certa::valida({}));
        QCOMPARE(certa::pedido({}).function, MfeFunction::ConsultarSAT);
    }
};

QTEST_GUILESS_MAIN(TestContrato)
#include "test_contrato.moc"
