#pragma once

#include <cmath>
#include <algorithm>
#include <complex>
#include <vector>

namespace vyrn::test
{
// One DFT bin of a signal: the complex amplitude of `cycles` whole cycles over its length,
// scaled so that a sine of amplitude a gives magnitude a.
inline std::complex<double> dftBin (const std::vector<float>& signal, double cycles)
{
    // The twiddle turns by a fixed step; in double its rounding stays far below float signals.
    const auto step = std::polar (1.0, -2.0 * M_PI * cycles / (double) signal.size());
    std::complex<double> twiddle (1.0, 0.0), sum;
    for (float x : signal)
    {
        sum += (double) x * twiddle;
        twiddle *= step;
    }
    return sum * (2.0 / (double) signal.size());
}

// Magnitudes of harmonics 0 .. highest of one single-cycle frame.
inline std::vector<double> harmonicMagnitudes (const std::vector<float>& frame, int highest)
{
    std::vector<double> magnitudes;
    for (int k = 0; k <= highest; ++k)
        magnitudes.push_back (std::abs (dftBin (frame, k)));
    return magnitudes;
}

// Alias-to-harmonic power in dB of a one-second signal: Hann-windowed 1 Hz bins,
// bins within +/-2 Hz of a multiple of f0 count as harmonics, everything else as
// alias. Harmonic bins are evaluated one by one; the total comes from Parseval.
inline double aliasToHarmonicDb (const std::vector<float>& oneSecond, int f0)
{
    const auto n = oneSecond.size();
    std::vector<float> windowed (n);
    double total = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) n);
        windowed[i] = (float) (oneSecond[i] * hann);
        total += (double) windowed[i] * windowed[i];
    }

    // Power of one bin on the scale of the time-domain sum (Parseval), with its mirror bin.
    const int nyquist = (int) n / 2;
    auto binPower = [&] (int bin)
    {
        const double mirrors = (bin == 0 || bin == nyquist) ? 0.25 : 0.5;
        return std::norm (dftBin (windowed, bin)) * (double) n * mirrors;
    };

    double harmonic = 0.0;
    for (int centre = f0; centre - 2 <= nyquist; centre += f0)
        for (int bin = centre - 2; bin <= std::min (centre + 2, nyquist); ++bin)
            harmonic += binPower (bin);

    return 10.0 * std::log10 (std::max (total - harmonic, 1.0e-300) / harmonic);
}
}
