#!/usr/bin/env python3
"""Other calendar programs as peers: calcurse and khal (from Debian) import this system's export and list
the same days over a year as "zeltoctl today"; calcurse's own export of them (whose alarms it writes as
TRIGGER:-P300S, which is not iCalendar) imports here with the same days and a report naming each dropped
trigger. Everything runs in a temporary folder, each program with its own configuration there.

Usage: peers.py ZELTOCTL. Exit 77 (skipped) when calcurse or khal is not installed."""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

# One event of each shape that both peers can hold: one-time (all-day, timed with an alarm), weekly,
# monthly on a day, annual, every n days and weeks, k-th and last weekday of the month, daily with a time.
SOURCE = """BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Peers test//EN
BEGIN:VEVENT
UID:1
DTSTART;VALUE=DATE:20270115
SUMMARY:Once all-day
END:VEVENT
BEGIN:VEVENT
UID:2
DTSTART:20270120T093000
SUMMARY:Once timed
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-PT15M
DESCRIPTION:Once timed
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:3
DTSTART;VALUE=DATE:20270105
RRULE:FREQ=WEEKLY
SUMMARY:Weekly
END:VEVENT
BEGIN:VEVENT
UID:4
DTSTART;VALUE=DATE:20270115
RRULE:FREQ=MONTHLY;BYMONTHDAY=15
SUMMARY:Monthly
END:VEVENT
BEGIN:VEVENT
UID:5
DTSTART;VALUE=DATE:20270704
RRULE:FREQ=YEARLY
SUMMARY:Annual
END:VEVENT
BEGIN:VEVENT
UID:6
DTSTART;VALUE=DATE:20270101
RRULE:FREQ=DAILY;INTERVAL=3
SUMMARY:Every 3 days
END:VEVENT
BEGIN:VEVENT
UID:7
DTSTART;VALUE=DATE:20270108
RRULE:FREQ=WEEKLY;INTERVAL=2
SUMMARY:Every 2 weeks
END:VEVENT
BEGIN:VEVENT
UID:8
DTSTART;VALUE=DATE:20270112
RRULE:FREQ=MONTHLY;BYDAY=2TU
SUMMARY:Second Tuesday
END:VEVENT
BEGIN:VEVENT
UID:9
DTSTART;VALUE=DATE:20270129
RRULE:FREQ=MONTHLY;BYDAY=-1FR
SUMMARY:Last Friday
END:VEVENT
BEGIN:VEVENT
UID:10
DTSTART:20270105T200000
RRULE:FREQ=DAILY
SUMMARY:Daily timed
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-PT10M
DESCRIPTION:Daily timed
END:VALARM
END:VEVENT
END:VCALENDAR
""".replace("\n", "\r\n")

FIRST = datetime.date(2027, 1, 1)
DAYS = 365
AT = "2026-12-01 12:00"  # the import's moment: every date ahead


def run(args, **kw):
    r = subprocess.run(args, capture_output=True, text=True, timeout=120, **kw)
    if r.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({r.returncode}):\n{r.stdout}\n{r.stderr}")
    return r.stdout


def listed_here(zeltoctl, events):
    """Title -> days on which "zeltoctl today" lists it."""
    days = {}
    for i in range(DAYS):
        day = FIRST + datetime.timedelta(days=i)
        out = run([zeltoctl, "today", "--at", f"{day.isoformat()} 12:00", events])
        for line in out.splitlines()[1:]:
            if line.startswith("alarm\t") or "\t" not in line:
                continue
            title = line.split("\t", 1)[1].split("    @", 1)[0].rstrip()
            days.setdefault(title, set()).add(day)
    return days


def listed_by_calcurse(data, conf):
    last = FIRST + datetime.timedelta(days=DAYS - 1)
    out = run(["calcurse", "-D", data, "-C", conf, "-Q", "--from", FIRST.strftime("%m/%d/%Y"), "--to",
               last.strftime("%m/%d/%Y")])
    days, day = {}, None
    for line in out.splitlines():
        if line.endswith(":") and line[:2].isdigit():
            day = datetime.datetime.strptime(line[:-1], "%m/%d/%y").date()
        elif line.startswith(" * "):
            days.setdefault(line[3:], set()).add(day)
        elif line.startswith("\t"):
            days.setdefault(line[1:], set()).add(day)
    return days


def listed_by_khal(config):
    out = run(["khal", "-c", config, "list", "--format", "{start-date}\t{title}", "--day-format", "",
               FIRST.isoformat(), f"{DAYS}d"])
    days = {}
    for line in out.splitlines():
        if "\t" in line:
            date, title = line.split("\t", 1)
            days.setdefault(title, set()).add(datetime.date.fromisoformat(date))
    return days


def compare(name, here, there):
    """Differences of one peer's days from this system's, one line a title."""
    faults = []
    for title in sorted(set(here) | set(there)):
        a, b = here.get(title, set()), there.get(title, set())
        if a != b:
            faults.append(f"{name}, {title}: only here {sorted(a - b)[:5]}, only in {name} {sorted(b - a)[:5]}")
    return faults


def main():
    zeltoctl = sys.argv[1]
    if not shutil.which("calcurse") or not shutil.which("khal"):
        print("calcurse or khal not installed")
        return 77
    with tempfile.TemporaryDirectory(prefix="zelto-peers.") as tmp:
        os.environ["ZELTO_HOME"] = tmp + "/"
        os.environ["TZ"] = "Europe/Berlin"
        os.environ["HOME"] = tmp  # the peers' own files stay in here
        src, events = os.path.join(tmp, "source.ics"), os.path.join(tmp, "events.zlt")
        with open(src, "w", newline="") as f:
            f.write(SOURCE)
        run([zeltoctl, "import", src, "--at", AT, events])
        export = run([zeltoctl, "export", events])
        exported = os.path.join(tmp, "export.ics")
        with open(exported, "w", newline="") as f:
            f.write(export)
        here = listed_here(zeltoctl, events)
        assert len(here) == 10, sorted(here)

        data, conf = os.path.join(tmp, "calcurse"), os.path.join(tmp, "calcurse-conf")
        os.makedirs(data)
        os.makedirs(conf)
        run(["calcurse", "-D", data, "-C", conf, "-i", exported])
        faults = compare("calcurse", here, listed_by_calcurse(data, conf))

        khal_config = os.path.join(tmp, "khal.conf")
        os.makedirs(os.path.join(tmp, "khal", "cal"))
        with open(khal_config, "w") as f:
            f.write(f"[calendars]\n[[zelto]]\npath = {tmp}/khal/cal\n"
                    "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                    "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                    "local_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n"
                    f"[sqlite]\npath = {tmp}/khal/khal.db\n")
        run(["khal", "-c", khal_config, "import", "--batch", "-a", "zelto", exported])
        faults += compare("khal", here, listed_by_khal(khal_config))

        # calcurse's own export back in: the same days, and every dropped trigger named with its line.
        back = os.path.join(tmp, "calcurse-export.ics")
        with open(back, "w", newline="") as f:
            f.write(run(["calcurse", "-D", data, "-C", conf, "-x"]))
        events_back = os.path.join(tmp, "back.zlt")
        report = run([zeltoctl, "import", back, "--at", AT, events_back])
        triggers = sum(1 for line in open(back) if line.startswith("TRIGGER:-P") and "T" not in line[10:])
        named = [line for line in report.splitlines() if ": TRIGGER:-P" in line]
        if triggers == 0 or len(named) != triggers or "unreadable property left out" not in report:
            faults.append(f"calcurse's export: {triggers} unreadable triggers, report names {len(named)}:\n{report}")
        faults += compare("calcurse's export imported here", here, listed_here(zeltoctl, events_back))
        print(f"{len(here)} events over {DAYS} days; calcurse's export had {triggers} unreadable triggers")
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
