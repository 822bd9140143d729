"""Runs a program with its standard output and error captured in files.

Files rather than pipes: wine's server, started by the first Windows program,
would hold a pipe open for seconds after the program ended.
"""

import subprocess
import tempfile


def run_captured(command):
    """Exit code, standard output and standard error (bytes) of the command."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        code = subprocess.run(command, stdout=out, stderr=err, check=False).returncode
        out.seek(0)
        err.seek(0)
        return code, out.read(), err.read()
