#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The real backend side by side with the floor (a minimal SDL2 program that shows the same thing), in one run.

usage: floor_compare.py DRIVER [REPEATS] [SECONDS]
  DRIVER offscreen | x11 (DISPLAY names the X server, XVFB_PID its process, so its CPU share counts too)
Environment: PRALLINO_BIN (the game), FLOOR_BIN (the built floor), KEYPROBE_BIN (x11 only: the key probe).
Runs alternate (game, floor, floor, game ...); each figure is the median of its runs, each ratio the median of
the pairwise ratios. CPU is the scheduler's run time of all threads of a process over a window in a steady state.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

GAME = os.environ['PRALLINO_BIN']
FLOOR = os.environ['FLOOR_BIN']
PROBE = os.environ.get('KEYPROBE_BIN', '')
CORE = os.environ.get('CLIENT_CORE', '1')
drv = sys.argv[1]
reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
window = float(sys.argv[3]) if len(sys.argv) > 3 else 6.0
xpid = os.environ.get('XVFB_PID') if drv == 'x11' else None
work = tempfile.mkdtemp(prefix='prallino-floor-')

# Into a game: mouse (MOUSE: j or n) and sound on, a name, the missing result file's message, the list,
# the ball speed 16 %; then (play) the ball is started.
def opening(mouse, start):
    out = ['wait 600', 'key SPACE', 'wait 300', 'type ' + mouse, 'wait 300', 'type j', 'wait 300', 'type Bench',
           'key RET', 'wait 300', 'key SPACE', 'wait 300', 'key SPACE', 'wait 300', 'key DOWN DOWN DOWN RET']
    return out + (['wait 300', 'key RET'] if start else [])


def script(name, lines):
    path = os.path.join(work, name + '.txt')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    return path


def play_script(seconds):
    out = opening('j', True)
    for i in range(int(seconds * 4)):
        out += ['wait 125', 'mouse click left', 'wait 125', 'mouse move %d 0' % (-30 if i % 8 < 4 else 30)]
    return script('play', out)


def cpu_ns(pid):
    total = 0
    try:
        for task in os.listdir('/proc/%s/task' % pid):
            try:
                with open('/proc/%s/task/%s/schedstat' % (pid, task)) as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass
    except OSError:
        pass
    return total


def env():
    return dict(os.environ, SDL_VIDEODRIVER=drv, SDL_AUDIODRIVER='dummy')


def cpu_run(argv, sample_from):
    """CPU share (client, X server) of one run over the sample window; peak RSS in MB."""
    timing = os.path.join(work, 'time.txt')
    p = subprocess.Popen(['/usr/bin/time', '-f', '%M', '-o', timing, 'taskset', '-c', CORE] + argv, cwd=work,
                         env=env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    child = None
    while child is None and time.monotonic() - start < 5:
        try:
            with open('/proc/%d/task/%d/children' % (p.pid, p.pid)) as f:
                kids = f.read().split()
            child = kids[0] if kids else None
        except OSError:
            pass
        time.sleep(0.01)
    time.sleep(max(0.0, start + sample_from - time.monotonic()))
    c0, x0, w0 = cpu_ns(child), cpu_ns(xpid) if xpid else 0, time.monotonic()
    time.sleep(window)
    c1, x1, w1 = cpu_ns(child), cpu_ns(xpid) if xpid else 0, time.monotonic()
    try:
        p.wait(timeout=120)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    with open(timing) as f:
        rss = int(f.read().split()[-1]) / 1024.0
    wall = w1 - w0
    return 100 * (c1 - c0) / 1e9 / wall, (100 * (x1 - x0) / 1e9 / wall if xpid else 0.0), rss


def alternate(pairs):
    """pairs: name -> callable giving a dict of figures; runs them in alternating order."""
    names = list(pairs)
    res = {n: [] for n in names}
    for r in range(reps):
        for n in (names if r % 2 == 0 else list(reversed(names))):
            res[n].append(pairs[n]())
    return res


def med(v):
    return statistics.median(v) if v else float('nan')


rows = []


def row(what, game, floor, unit, fmt='%.2f'):
    g, f = med(game), med(floor)
    ratio = med([a / b for a, b in zip(game, floor) if b > 0]) if floor else float('nan')
    rows.append((what, (fmt % g) + ' ' + unit, (fmt % f) + ' ' + unit, '%.2fx' % ratio))


# CPU in play: the floor ticks at 200 Hz and writes the changed rectangle into the window surface.
play = play_script(4 + window + 2)
floor_play = [FLOOR, '--seconds', str(window + 2.5), '--mode', 'tick', '--hz', '200', '--fps', '48',
              '--present', 'surface']
res = alternate({'game': lambda: cpu_run([GAME, '--script', play], 4.0),
                 'floor': lambda: cpu_run(floor_play, 1.5)})
label = 'X' if drv == 'x11' else 'offscreen'
row('CPU in play, the game (%s)' % label, [c for c, _, _ in res['game']], [c for c, _, _ in res['floor']], '%')
if xpid:
    row('CPU in play, game + X server', [c + x for c, x, _ in res['game']], [c + x for c, x, _ in res['floor']], '%')
    row('peak memory in play (X)', [m for _, _, m in res['game']], [m for _, _, m in res['floor']], 'MB', '%.1f')

# CPU while a dialog waits (the first opening question), against the floor blocking in its event wait.
if xpid:
    dialog = script('dialog', ['wait 500', 'key SPACE', 'wait %d' % int((window + 4) * 1000)])
    floor_wait = [FLOOR, '--seconds', str(window + 2.5), '--mode', 'wait', '--fps', '0']
    res = alternate({'game': lambda: cpu_run([GAME, '--script', dialog], 2.5),
                     'floor': lambda: cpu_run(floor_wait, 1.5)})
    row('CPU while a dialog waits (X)', [c for c, _, _ in res['game']], [c for c, _, _ in res['floor']], '%')


def probe(args, parse, prefix):
    out = subprocess.run([PROBE] + args, cwd=work, env=env(), capture_output=True, text=True, timeout=180).stdout
    for line in out.splitlines():
        if line.startswith(prefix):
            return parse(line)
    sys.stderr.write('key probe gave no figure:\n' + out[-2000:])
    return None


def field(line, name):
    return float(line.split(name + '=')[1].split()[0])


def with_program(argv, wait_s, action):
    """Starts a program, waits, runs action while it runs, then ends the program."""
    p = subprocess.Popen(argv, cwd=work, env=env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(wait_s)
    try:
        return action()
    finally:
        p.terminate()
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


if xpid and PROBE:
    trials = int(os.environ.get('PROBE_TRIALS', '40'))
    trace = os.path.join(work, 'trace.jsonl')
    # The paddle by keyboard (no mouse); the probe starts the ball whenever the trace says it rests.
    inplay = script('inplay', opening('n', True) + ['wait 600000'])
    resting = script('resting', opening('n', False) + ['wait 600000'])
    floor_key = [FLOOR, '--seconds', '600', '--mode', 'tick', '--hz', '200', '--fps', '0', '--present', 'surface']
    lat = lambda line: (field(line, 'p50'), field(line, 'p90'))
    g_play = with_program([GAME, '--script', inplay, '--trace', trace], 5.5,
                          lambda: probe(['playlatency', 'PRALLINO', trace, str(trials)], lat, 'latency'))
    g_rest = with_program([GAME, '--script', resting], 5.5,
                          lambda: probe(['latency', 'PRALLINO', str(trials)], lat, 'latency'))
    f_key = with_program(floor_key, 1.0, lambda: probe(['latency', 'BASELINE', str(trials)], lat, 'latency'))
    if g_play and g_rest and f_key:
        rows.append(('key to visible paddle move, ball in play', '%.1f ms (p90 %.1f)' % g_play,
                     '%.1f ms (p90 %.1f)' % f_key, '%.2fx' % (g_play[0] / f_key[0])))
        rows.append(('key to visible move, ball resting', '%.1f ms (p90 %.1f)' % g_rest,
                     '%.1f ms (p90 %.1f)' % f_key, '%.2fx' % (g_rest[0] / f_key[0])))
    title = script('title', ['wait 3000'])
    pic = lambda line: field(line, 'first_picture')
    res = alternate({'game': lambda: probe(['startup', 'PRALLINO', GAME, '--script', title], pic, 'startup'),
                     'floor': lambda: probe(['startup', 'BASELINE', FLOOR, '--seconds', '1', '--present', 'surface'],
                                            pic, 'startup')})
    row('start to the first title picture (X)', [v for v in res['game'] if v], [v for v in res['floor'] if v],
        'ms', '%.0f')


# Headless: a whole game played to the end of its time, without and with a trace.
if drv == 'offscreen':
    game = play_script(640)

    def headless(extra):
        start = time.monotonic()
        subprocess.run([GAME, '--headless', '--clock', '1991-03-05 14:30:00.00', '--script', game] + extra, cwd=work,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.monotonic() - start
    plain = [headless([]) for _ in range(reps)]
    traced = [headless(['--trace', os.path.join(work, 'whole.jsonl')]) for _ in range(reps)]
    with open(os.path.join(work, 'whole.jsonl'), 'rb') as f:
        f.seek(-4096, 2)
        ms = float(f.read().decode().splitlines()[-1].split('"ms":')[1].split(',')[0])
    rows.append(('headless, game seconds per wall second (whole game)', '%.0f' % (ms / 1000 / med(plain)), '-', '-'))
    rows.append(('headless, --trace slower by', '%.2fx' % (med(traced) / med(plain)), '-', '-'))

width = max(len(r[0]) for r in rows) if rows else 10
print('%-*s | %-20s | %-20s | %s' % (width, 'what (%s, %d runs, %.0f s windows)' % (drv, reps, window), 'PRALLINO',
                                     'floor', 'ratio'))
for what, g, f, ratio in rows:
    print('%-*s | %-20s | %-20s | %s' % (width, what, g, f, ratio))
