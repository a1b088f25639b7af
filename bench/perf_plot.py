"""Line charts for the benchmark reports, drawn with matplotlib (Debian's python3-matplotlib)."""

import matplotlib

matplotlib.use("Agg")  # no display needed: the charts are files
import matplotlib.pyplot as plt  # noqa: E402


def line_chart(path, title, x_label, y_label, series, width=720, height=440):
    """series: list of (name, [(x, y), ...]); both axes linear and from 0."""
    dpi = 100
    fig, ax = plt.subplots(figsize=(width / dpi, height / dpi), dpi=dpi)
    for name, pts in series:
        pts = sorted(pts)
        ax.plot([x for x, _ in pts], [y for _, y in pts], marker="o", markersize=4,
                linewidth=1.6, label=name)
    ax.set_title(title)
    ax.set_xlabel(x_label)
    ax.set_ylabel(y_label)
    ax.set_xlim(left=0)
    ax.set_ylim(bottom=0)
    ax.grid(True, color="#dddddd")
    if series:
        ax.legend(frameon=False)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)
