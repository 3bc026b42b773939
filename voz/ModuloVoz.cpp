// The speech module's entry: the only symbol it exports, looked up by the station when Voz or Bip is on.
#include "voz/CarregadorVoz.h"
#include "voz/LocutorPadrao.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT Locutor* CriarLocutor(bool voz)
{
    return new LocutorPadrao(voz);
}

static_assert(std::is_same_v<decltype(&CriarLocutor), CarregadorVoz::Criador>,
    "the station calls the entry through CarregadorVoz::Criador");
