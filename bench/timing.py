"""Times two things side by side: the one timing loop of vor's benchmarks.

alternate(measure_a, measure_b, rounds) calls the two in turn, A B in one
round and B A in the next, so that a slow spell of the machine falls on
both alike, and returns the per-round ratios A/B (below 1: A is faster).
Each measure returns a number of seconds, or a dict of them by name (the
ratios are then kept by name). report() prints each name's median ratio
with the lowest and highest round beside it.
"""
import statistics


def _as_dict(value):
    return value if isinstance(value, dict) else {"": value}


def alternate(measure_a, measure_b, rounds, warm_up=True):
    if warm_up:
        measure_a(), measure_b()
    ratios = {}
    for round_ in range(rounds):
        if round_ % 2 == 0:
            a, b = _as_dict(measure_a()), _as_dict(measure_b())
        else:
            b, a = _as_dict(measure_b()), _as_dict(measure_a())
        for name, time_a in a.items():
            if name in b:
                ratios.setdefault(name, []).append(time_a / b[name])
    return ratios


def summary(values):
    return (f"median {statistics.median(values):.3f}, range "
            f"{min(values):.3f}-{max(values):.3f} ({len(values)} rounds)")


def report(ratios, label="A/B time"):
    for name, values in sorted(ratios.items()):
        prefix = f"{name:<26} " if name else ""
        print(f"{prefix}{label}: {summary(values)}")
