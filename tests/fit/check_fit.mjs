// Reads a FIT file with the FIT SDK's own decoder and compares it with the tour it was exported
// from (the JSON of `velodat-cli tour --json`): every sample, the laps and the session totals.
// Usage: node check_fit.mjs TOUR.fit TOUR.json [FIRST_UTC OFFSET_S]: with the last two, the first
// record's time must be FIRST_UTC ("2008-06-14T07:30:00Z") and the activity's local timestamp
// OFFSET_S seconds ahead of its timestamp.
import { Decoder, Stream } from '@garmin/fitsdk';
import fs from 'fs';

const NO_VALUE = 3.4e38;
const [fitPath, jsonPath, firstUtc, offset] = process.argv.slice(2);
// FIT counts seconds from 1989-12-31T00:00:00Z.
const FIT_EPOCH_MS = Date.UTC(1989, 11, 31);
const tour = JSON.parse(fs.readFileSync(jsonPath, 'utf8'));
const decoder = new Decoder(Stream.fromByteArray(Array.from(fs.readFileSync(fitPath))));
let failures = 0;
const check = (ok, what) => {
  if (!ok) {
    console.error(`FAIL ${what}`);
    if (++failures > 20) process.exit(1);
  }
};
const near = (a, b, eps) => typeof a === 'number' && Math.abs(a - b) <= eps;

check(decoder.isFIT(), 'is a FIT file');
check(decoder.checkIntegrity(), 'header and file CRC');
const { messages, errors } = decoder.read({ convertDateTimesToDates: false });
check(errors.length === 0, `decoder errors: ${errors}`);

const samples = tour.Samples;
const records = messages.recordMesgs ?? [];
check(records.length === samples.length, `records ${records.length} vs samples ${samples.length}`);
for (let i = 0; i < Math.min(records.length, samples.length); ++i) {
  const r = records[i], s = samples[i], at = `sample ${i}`;
  check(r.distance === s.Dist * 10, `${at} distance ${r.distance} vs ${s.Dist * 10}`);
  if (i > 0) check(r.timestamp - records[i - 1].timestamp === s.Time - samples[i - 1].Time, `${at} time step`);
  if (s.Alti < NO_VALUE) check(near(r.altitude, s.Alti, 0.1), `${at} altitude ${r.altitude} vs ${s.Alti}`);
  else check(r.altitude === undefined, `${at} altitude without value written`);
  // One value rule for every export: whole numbers rounded to the nearest, 255 no reading.
  const puls = s.Puls < NO_VALUE && Math.round(s.Puls) >= 1 && Math.round(s.Puls) < 255 ? Math.round(s.Puls) : undefined;
  check(r.heartRate === puls, `${at} heart rate ${r.heartRate} vs ${s.Puls}`);
  const cad = s.Cad < NO_VALUE && Math.round(s.Cad) >= 0 && Math.round(s.Cad) < 255 ? Math.round(s.Cad) : undefined;
  check(r.cadence === cad, `${at} cadence ${r.cadence} vs ${s.Cad}`);
  if (s.Temp < NO_VALUE) check(r.temperature === Math.round(s.Temp), `${at} temperature`);
  else check(r.temperature === undefined, `${at} temperature without value written`);
  check(near(r.speed, s.Speed / 3.6, 0.0006), `${at} speed ${r.speed} vs ${s.Speed / 3.6}`);
  if (s.Leist < NO_VALUE) check(r.power === Math.round(s.Leist), `${at} power ${r.power} vs ${s.Leist}`);
  else check(r.power === undefined, `${at} power without value written`);
}

// One lap per stretch between marks: a mark inside the tour opens a lap.
const starts = [0];
for (const m of tour.Marks) {
  const i = samples.findIndex((s) => s.Time >= m.Time);
  if (i > starts[starts.length - 1] && i >= 0) starts.push(i);
}
const laps = messages.lapMesgs ?? [];
check(laps.length === starts.length, `laps ${laps.length} vs ${starts.length}`);
let lapDistance = 0;
laps.forEach((lap, l) => {
  const first = samples[starts[l]];
  const close = l + 1 < starts.length ? samples[starts[l + 1]] : samples[samples.length - 1];
  check(lap.startTime === records[starts[l]].timestamp, `lap ${l} start`);
  check(lap.totalElapsedTime === close.Time - first.Time, `lap ${l} time`);
  check(near(lap.totalDistance, (close.Dist - first.Dist) * 10, 0.01), `lap ${l} distance`);
  lapDistance += lap.totalDistance;
});
const last = samples[samples.length - 1];
check(near(lapDistance, (last.Dist - samples[0].Dist) * 10, 0.01), 'laps cover the tour');

const session = (messages.sessionMesgs ?? [])[0] ?? {};
check(session.totalElapsedTime === tour.TotalTime, `session time ${session.totalElapsedTime} vs ${tour.TotalTime}`);
check(session.totalTimerTime === tour.RunTime, `session running time vs ${tour.RunTime}`);
check(near(session.totalDistance, tour.TotalDist * 10, 0.01), `session distance vs ${tour.TotalDist * 10}`);
check(session.totalCalories === tour.Calories, 'session calories');
check(session.totalAscent === tour.UpAlti, `session ascent ${session.totalAscent} vs ${tour.UpAlti}`);
check(session.totalDescent === tour.DownAlti, 'session descent');
check(session.numLaps === laps.length, 'session lap count');
// 255 is FIT's "no value" for a heart rate, so such a reading counts as none.
const rates = samples.map((s) => Math.round(s.Puls)).filter((p) => p >= 1 && p < 255);
check(session.maxHeartRate === (rates.length ? Math.max(...rates) : undefined),
      `session maximum heart rate ${session.maxHeartRate}`);
check((messages.activityMesgs ?? []).length === 1, 'one activity');
check((messages.fileIdMesgs ?? [])[0]?.type === 'activity', 'file type activity');

if (firstUtc !== undefined) {
  const first = new Date(FIT_EPOCH_MS + records[0].timestamp * 1000).toISOString().replace('.000Z', 'Z');
  check(first === firstUtc, `first record at ${first}, expected ${firstUtc}`);
  const activity = (messages.activityMesgs ?? [])[0] ?? {};
  check(activity.localTimestamp - activity.timestamp === Number(offset),
        `local timestamp ${activity.localTimestamp - activity.timestamp} s ahead, expected ${offset}`);
}

if (failures) process.exit(1);
console.log(`${fitPath}: ${records.length} records, ${laps.length} laps, session totals as the tour's`);
