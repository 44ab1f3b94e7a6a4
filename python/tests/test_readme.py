"""The README's Python example runs and prints what the file holds."""

import os
import re
import shutil
import subprocess
import sys

from conftest import EXAMPLES, REPO
from rawbytes import decode_file


def test_the_readme_example_runs(tmp_path):
    blocks = re.findall(r"```python\n(.*?)```", (REPO / "README.md").read_text(), re.S)
    assert blocks
    shutil.copytree(EXAMPLES, tmp_path / "examples")
    plot = decode_file(EXAMPLES / "ac.raw", single=True)[0]
    names = [v[1] for v in plot.variables]
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    for block in blocks:
        done = subprocess.run([sys.executable, "-c", block], cwd=tmp_path, env=env,
                              capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
        first = done.stdout.splitlines()[0]
        assert first == f"{plot.fields['Plotname']} {len(plot.values)} {names}"
