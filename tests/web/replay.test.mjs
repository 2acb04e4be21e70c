// The replay tool compiled to WebAssembly plays the kept scripts under node and prints the
// same trace, byte for byte, as the native build keeps in tests/replay.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const replay = path.join(root, 'build-web/wasm/tools/zandor-replay.js');

function runReplay(...args) {
  const run = spawnSync(process.execPath, [replay, ...args], { encoding: 'utf8', maxBuffer: 64 << 20 });
  assert.equal(run.status, 0, `zandor-replay ${args.join(' ')} failed: ${run.stderr}`);
  return run.stdout;
}

test('the long game traces the same as the native build', () => {
  const kept = readFileSync(path.join(root, 'tests/replay/long_game.trace'), 'utf8');
  const trace = runReplay('--every', '600', path.join(root, 'tests/replay/long_game.script'));
  assert.ok(trace === kept, 'the wasm trace differs from tests/replay/long_game.trace');
});

test('a bad command line is refused with the native message', () => {
  const run = spawnSync(process.execPath, [replay, '--every', '0', 'x.script'], { encoding: 'utf8' });
  assert.equal(run.status, 2);
  assert.equal(run.stderr, 'zandor-replay: --every wants a positive integer, got "0" (usage: zandor-replay ' +
    '[--settings FILE] [--pass-us U] [--every N] SCRIPT)\n');
});
