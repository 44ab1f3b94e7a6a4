"""The README's Python examples run: the reading prints what the file holds, the
command what the program prints, and writes its files."""

import os
import re
import shutil
import subprocess
import sys

from conftest import EXAMPLES, REPO
from rawbytes import decode_file


def run_blocks(tmp_path):
    """The README's Python examples, each run in `tmp_path` beside a copy of
    examples/: their outputs."""
    blocks = re.findall(r"```python\n(.*?)```", (REPO / "README.md").read_text(), re.S)
    assert blocks
    shutil.copytree(EXAMPLES, tmp_path / "examples")
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    outputs = []
    for block in blocks:
        done = subprocess.run([sys.executable, "-c", block], cwd=tmp_path, env=env,
                              capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
        outputs.append(done.stdout)
    return outputs


def test_the_readme_examples_run(tmp_path, tool):
    reading, command = run_blocks(tmp_path)
    plot = decode_file(EXAMPLES / "ac.raw", single=True)[0]
    names = [v[1] for v in plot.variables]
    assert reading.splitlines()[0] == f"{plot.fields['Plotname']} {len(plot.values)} {names}"
    # The command's report is the program's after its banner, its files the
    # program's.
    ran = tmp_path / "program"
    shutil.copytree(EXAMPLES, ran / "examples")
    out = subprocess.run([tool, "-cas", "examples/stepped.raw", "sweep.raw"], cwd=ran,
                         capture_output=True, text=True, check=True).stdout
    assert command == out[out.index("\n", 1) + 1:] + "\n"
    sweeps = sorted(ran.glob("sweep*.raw"))
    assert len(sweeps) == 3
    for path in sweeps:
        assert (tmp_path / path.name).read_bytes() == path.read_bytes()
