"""Reference viscosity correlations for the gas data tables (Pa s; arrays of states).

- Carbon dioxide: A. Fenghour, W. A. Wakeham, V. Vesovic, "The Viscosity of Carbon Dioxide",
  J. Phys. Chem. Ref. Data 27 (1998) 31-44 (zero-density and excess parts; the critical
  enhancement, which matters only within a few kelvin of the critical point, is left out).
- Nitrogen: E. W. Lemmon, R. T. Jacobsen, "Viscosity and Thermal Conductivity Equations for
  Nitrogen, Oxygen, Argon, and Air", Int. J. Thermophys. 25 (2004) 21-69.
- Methane and natural gas: A. L. Lee, M. H. Gonzalez, B. E. Eakin, "The Viscosity of Natural
  Gases", J. Petrol. Technol. 18 (1966) 997-1000 (T in degrees Rankine, density in g/cm3,
  viscosity in cP), with the density of the reference equation of state.
"""

import numpy as np

# ------------------------------------------------------------------ carbon dioxide

_FENGHOUR_A = (0.235156, -0.491266, 5.211155e-2, 5.347906e-2, -1.537102e-2)


def carbon_dioxide(T, rho_mass):
    """Fenghour et al. 1998; T in K, density in kg/m3."""
    T = np.asarray(T, float)
    ts = T / 251.196
    lnts = np.log(ts)
    lng = sum(a * lnts ** i for i, a in enumerate(_FENGHOUR_A))
    eta0 = 1.00697 * np.sqrt(T) / np.exp(lng)
    r = np.asarray(rho_mass, float)
    excess = (0.4071119e-2 * r + 0.7198037e-4 * r ** 2 + 0.2411697e-16 * r ** 6 / ts ** 3
              + 0.2971072e-22 * r ** 8 - 0.1627888e-22 * r ** 8 / ts)
    return (eta0 + excess) * 1e-6


# ------------------------------------------------------------------ nitrogen

_LJ_B = (0.431, -0.4623, 0.08406, 0.005341, -0.00331)
# N_i, t_i, d_i, l_i (gamma = 1 where l > 0)
_LJ_N2 = ((10.72, 0.1, 2, 0), (0.03989, 0.25, 10, 1), (0.001208, 3.2, 12, 1),
          (-7.402, 0.9, 2, 2), (4.620, 0.3, 1, 3))


def nitrogen(T, rho_molar):
    """Lemmon and Jacobsen 2004; T in K, density in mol/m3."""
    T = np.asarray(T, float)
    ts = T / 98.94
    omega = np.exp(sum(b * np.log(ts) ** i for i, b in enumerate(_LJ_B)))
    eta0 = 0.0266958 * np.sqrt(28.01348 * T) / (0.3656 ** 2 * omega)
    tau = 126.192 / T
    delta = np.asarray(rho_molar, float) / 11183.9
    residual = sum(n * tau ** t * delta ** d * np.exp(-(1.0 if l else 0.0) * delta ** l)
                   for n, t, d, l in _LJ_N2)
    return (eta0 + residual) * 1e-6


# ------------------------------------------------------------------ methane, natural gas

def lee_gonzalez_eakin(T, rho_mass, molar_mass):
    """Lee, Gonzalez and Eakin 1966; T in K, density in kg/m3, molar mass in g/mol."""
    T_r = np.asarray(T, float) * 1.8
    k = (9.4 + 0.02 * molar_mass) * T_r ** 1.5 / (209.0 + 19.0 * molar_mass + T_r)
    x = 3.5 + 986.0 / T_r + 0.01 * molar_mass
    y = 2.4 - 0.2 * x
    rho = np.asarray(rho_mass, float) / 1000.0
    return 1e-4 * k * np.exp(x * rho ** y) * 1e-3
