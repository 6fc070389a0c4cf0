// Whether this Node.js fits an npm "engines" range of the form the server declares
// (">=20.19.0 <21.0.0 || >=22.13.0 <23.0.0"): exit 0 when it does. Usage: node check-node.js RANGE
'use strict';
const parse = v => v.replace(/^v/, '').split('.').map(n => parseInt(n, 10) || 0);
const compare = (a, b) => {
  for (let i = 0; i < 3; i++) if ((a[i] || 0) !== (b[i] || 0)) return (a[i] || 0) - (b[i] || 0);
  return 0;
};
const tests = {'>=': c => c >= 0, '>': c => c > 0, '<=': c => c <= 0, '<': c => c < 0, '=': c => c === 0};
const here = parse(process.version);
const fits = process.argv[2].split('||').some(alternative =>
  alternative.trim().split(/\s+/).every(term => {
    const [, op, version] = term.match(/^(>=|<=|>|<|=)?(.+)$/);
    return tests[op || '='](compare(here, parse(version)));
  }));
process.exit(fits ? 0 : 1);
