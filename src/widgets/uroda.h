#pragma once

// Wheel notches. Touchpads and high-resolution wheels report a notch (120) in several small
// steps; controls that scroll by whole notches add the steps up here so that slow scrolling
// still moves them, exactly one notch per 120.

namespace ov {

class TAcumuladorRoda {
public:
    // Adds a wheel delta and returns the whole notches it completes (positive away from the
    // user), keeping the rest for the next call. A turn of the wheel the other way drops the
    // rest gathered in the former direction.
    int Somar(int delta);
    // Forgets the rest (the control was reset or its content replaced).
    void Zerar() { FResto = 0; }
    int Resto() const { return FResto; }

private:
    int FResto = 0;
};

}  // namespace ov
