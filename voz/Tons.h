#pragma once

#include "voz/Locutor.h"

#include <QByteArray>

// The tone of a scan made in memory: 16-bit mono samples at SaidaAudio::TaxaAmostras.
QByteArray AmostrasTom(Locutor::Tom tom);
