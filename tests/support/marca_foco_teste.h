// The focus mark switched on for one test case and off again when the case ends, however it
// ends (a failed assertion included), so that no other case finds it on.
#pragma once

#include "widgets/umarcafoco.h"

struct TMarcaFocoLigada {
    TMarcaFocoLigada() { ov::LigarMarcaFoco(); }
    ~TMarcaFocoLigada() { ov::DesligarMarcaFoco(); }
    TMarcaFocoLigada(const TMarcaFocoLigada&) = delete;
    TMarcaFocoLigada& operator=(const TMarcaFocoLigada&) = delete;
};
