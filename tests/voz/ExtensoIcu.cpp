/*
 * Spells a whole number through a formatter that each thread builds on first use and then keeps.
 */
#include "ExtensoIcu.h"

#include <memory>
#include <unicode/locid.h>
#include <unicode/rbnf.h>

namespace {

// Building the rules takes far longer than using them; an ICU formatter is not shared between threads.
icu::RuleBasedNumberFormat* Soletrador()
{
    thread_local std::unique_ptr<icu::RuleBasedNumberFormat> soletrador = [] {
        UErrorCode estado = U_ZERO_ERROR;
        auto regras = std::make_unique<icu::RuleBasedNumberFormat>(
            icu::URBNF_SPELLOUT, icu::Locale("pt", "BR"), estado);
        if (U_SUCCESS(estado))
            regras->setDefaultRuleSet(icu::UnicodeString(u"%spellout-cardinal-masculine"), estado);
        // A failure at either step leaves null here for the rest of the thread: the rules are not
        // tried again, and every number comes back empty.
        return U_SUCCESS(estado) ? std::move(regras) : nullptr;
    }();
    return soletrador.get();
}

} // namespace

QString NumeroPorExtensoIcu(qint64 numero)
{
    icu::RuleBasedNumberFormat* soletrador = Soletrador();
    if (!soletrador)
        return QString();
    icu::UnicodeString texto;
    icu::FieldPosition posicao;
    soletrador->format(static_cast<int64_t>(numero), texto, posicao);
    // Both strings hold UTF-16, so the units are copied as they are; the explicit length spares
    // the buffer a terminator.
    return QString(reinterpret_cast<const QChar*>(texto.getBuffer()), texto.length());
}
