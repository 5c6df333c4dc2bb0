#!/usr/bin/env python3
"""Start-up of VOREL15 to its event loop with many block modules of three
instances each (module copies included), first and second start, beside a bare
Qt widget program measured in the same run.

usage: bench/startup/run.py [build-dir] [modules] [rounds]
"""
import os, shutil, statistics, subprocess, sys, tempfile, time

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'build'))
modules = int(sys.argv[2]) if len(sys.argv) > 2 else 30
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
if modules < 1:
    sys.exit('at least one module: its first instance ends the program from the event loop')

subprocess.run(['cmake', '--build', build, '--target', 'VOREL15', 'vorel_fixtures'], check=True,
               stdout=subprocess.DEVNULL)
work = tempfile.mkdtemp(prefix='vorel-bench-')
bare = os.path.join(work, 'bare')
flags = subprocess.run(['pkg-config', '--cflags', '--libs', 'Qt6Widgets'], check=True,
                       capture_output=True, text=True).stdout.split()
subprocess.run(['c++', '-O2', '-fPIC', os.path.join(here, 'bare.cpp'), '-o', bare] + flags, check=True)

env = dict(os.environ, QT_QPA_PLATFORM='offscreen', VOREL15_HEADLESS_MESSAGES='1',
           VOREL15_FIXTURE_EXIT_IN_LOOP='1')
env.pop('VOREL11CORESETTINGSPATH', None)
fixtures = os.path.join(build, 'testbin', 'fixtures')
module = open(os.path.join(fixtures, 'fixcopied.so'), 'rb').read()


def app_dir():
    d = tempfile.mkdtemp(dir=work)
    for sub in ('plugins', 'settings', 'copies'):
        os.mkdir(os.path.join(d, sub))
    shutil.copy2(os.path.join(build, 'bin', 'VOREL15'), d)
    shutil.copy2(os.path.join(fixtures, 'RY_STDnc.so'), d)
    for i in range(modules):
        # every module its own segment name, so each makes its own three instances
        name = 'bnch_%04d' % i
        with open(os.path.join(d, 'plugins', name + '.so'), 'wb') as f:
            f.write(module.replace(b'fixcopied', name.encode()))
    return d


def timed(program, cwd):
    start = time.perf_counter()
    r = subprocess.run([program], cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       timeout=120)
    elapsed = time.perf_counter() - start
    if r.returncode != 0 or b'critical' in r.stderr:
        sys.exit('%s failed (%d): %s' % (program, r.returncode, r.stderr.decode(errors='replace')))
    return elapsed


first, second, baseline = [], [], []
for _ in range(rounds):
    d = app_dir()
    first.append(timed(os.path.join(d, 'VOREL15'), d))
    second.append(timed(os.path.join(d, 'VOREL15'), d))
    baseline.append(timed(bare, work))
copies = len(os.listdir(os.path.join(d, 'copies', 'plugins')))
shutil.rmtree(work)

med = statistics.median
print('modules %d, instances %d, copies %d, rounds %d (median seconds)' % (modules, 3 * modules, copies, rounds))
print('bare Qt widget program  %.3f' % med(baseline))
print('VOREL15 first start     %.3f' % med(first))
print('VOREL15 second start    %.3f  (%.1fx bare; target 3x)' % (med(second), med(second) / med(baseline)))
