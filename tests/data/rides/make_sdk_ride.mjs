// Writes sdk_ride.fit with the FIT SDK's own encoder (npm package @garmin/fitsdk, the version of
// tests/fit/package.json): a ride of another maker's layout, read by the FIT decoder's tests.
// Usage: node make_sdk_ride.mjs OUT.fit   (with the package installed beside it)
import { Encoder, Profile } from '@garmin/fitsdk';
import fs from 'fs';

const start = new Date(Date.UTC(2024, 4, 12, 6, 0, 0)); // 08:00 on the rider's clock (UTC+2)
const at = (s) => new Date(start.getTime() + s * 1000);
const encoder = new Encoder({
  fieldDescriptions: {
    0: {
      developerDataIdMesg: { developerDataIndex: 0, applicationVersion: 1 },
      fieldDescriptionMesg: { developerDataIndex: 0, fieldDefinitionNumber: 0, fitBaseTypeId: 132,
                              fieldName: 'Doughnuts Earned', units: 'doughnuts' },
    },
  },
});
encoder.onMesg(Profile.MesgNum.FILE_ID, { type: 'activity', manufacturer: 'garmin', product: 3121,
                                          serialNumber: 1234, timeCreated: start });
encoder.onMesg(Profile.MesgNum.DEVELOPER_DATA_ID, { developerDataIndex: 0, applicationVersion: 1 });
encoder.onMesg(Profile.MesgNum.FIELD_DESCRIPTION, { developerDataIndex: 0, fieldDefinitionNumber: 0,
                                                    fitBaseTypeId: 132, fieldName: 'Doughnuts Earned',
                                                    units: 'doughnuts' });
encoder.onMesg(Profile.MesgNum.EVENT, { timestamp: start, event: 'timer', eventType: 'start' });

// 60 s at one record a second, a pause of 40 s, then irregular steps; no heart rate for ten
// records; a developer field on every record.
const times = [];
for (let s = 0; s < 60; ++s) times.push(s);
for (let s = 100, k = 0; times.length < 90; s += [1, 3, 2, 5, 1, 4][k++ % 6]) times.push(s);
let meters = 0, last = 0;
times.forEach((s, i) => {
  if (i === 60) {
    encoder.onMesg(Profile.MesgNum.EVENT, { timestamp: at(59), event: 'timer', eventType: 'stop' });
    encoder.onMesg(Profile.MesgNum.EVENT, { timestamp: at(100), event: 'timer', eventType: 'start' });
  }
  meters += (s - last) * 6.25;
  last = s;
  const rec = {
    timestamp: at(s),
    positionLat: Math.round((52.5 + meters / 111320) * 2 ** 31 / 180),
    positionLong: Math.round(13.4 * 2 ** 31 / 180),
    distance: meters,
    enhancedAltitude: 40 + i * 0.4,
    enhancedSpeed: 6.25,
    cadence: 80 + (i % 7),
    temperature: 18,
    power: 150 + i,
    developerFields: { 0: i },
  };
  if (i < 20 || i >= 30) rec.heartRate = 120 + (i % 15);
  encoder.onMesg(Profile.MesgNum.RECORD, rec);
});
const end = at(times[times.length - 1]);
encoder.onMesg(Profile.MesgNum.EVENT, { timestamp: end, event: 'timer', eventType: 'stopAll' });
encoder.onMesg(Profile.MesgNum.LAP, { messageIndex: 0, timestamp: at(59), startTime: start,
                                      totalElapsedTime: 59, totalTimerTime: 59, event: 'lap',
                                      eventType: 'stop', sport: 'cycling' });
encoder.onMesg(Profile.MesgNum.LAP, { messageIndex: 1, timestamp: end, startTime: at(100),
                                      totalElapsedTime: times[89] - 100, totalTimerTime: times[89] - 100,
                                      event: 'lap', eventType: 'stop', sport: 'cycling' });
encoder.onMesg(Profile.MesgNum.SESSION, { messageIndex: 0, timestamp: end, startTime: start,
                                          totalElapsedTime: times[89], totalTimerTime: times[89] - 40,
                                          totalDistance: meters, sport: 'cycling', subSport: 'road',
                                          event: 'session', eventType: 'stop', firstLapIndex: 0, numLaps: 2 });
encoder.onMesg(Profile.MesgNum.ACTIVITY, { timestamp: end, numSessions: 1, type: 'manual',
                                           event: 'activity', eventType: 'stop',
                                           localTimestamp: Math.round(end.getTime() / 1000) - 631065600 + 7200,
                                           totalTimerTime: times[89] - 40 });
fs.writeFileSync(process.argv[2], encoder.close());
