"""The compiled part of the Python module, built by CMake (pyproject.toml has
the rest): `cmake -DTRACEMILL_PYTHON=ON` for the interpreter that runs this
build, in build-pip/ (beside the README's build/), its module copied where
setuptools puts an extension."""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = pathlib.Path(__file__).resolve().parent
BUILD = SOURCE / "build-pip"


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        tree = BUILD / "cmake"
        jobs = os.environ.get("TRACEMILL_JOBS", "4")
        subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(tree), "-DCMAKE_BUILD_TYPE=Release",
                        "-DTRACEMILL_PYTHON=ON", "-DTRACEMILL_TESTS=OFF",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(tree), "--target", "tracemill_python", "-j", jobs],
                       check=True)
        built = next((tree / "python" / "tracemill").glob("_core.*"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


BUILD.mkdir(exist_ok=True)
setup(ext_modules=[CMakeExtension("tracemill._core")],
      cmdclass={"build_ext": CMakeBuild},
      options={"build": {"build_base": str(BUILD)}, "egg_info": {"egg_base": str(BUILD)}})
