// The local web server (tools/serve_web.mjs) on a folder of its own: a file it cannot read, or
// one that goes away while it is asked for, ends that one answer with 404 or 500, and the server
// answers the next request as before.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const serverScript = path.join(here, '..', '..', 'tools', 'serve_web.mjs');
const BODY = 'x'.repeat(200_000);

let dir;
let server;
let address;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-web-'));
  fs.chmodSync(dir, 0o755);
  fs.writeFileSync(path.join(dir, 'plain.txt'), BODY);
  fs.writeFileSync(path.join(dir, 'locked.txt'), 'secret');
  fs.chmodSync(path.join(dir, 'locked.txt'), 0o000);
  execFileSync('mkfifo', [path.join(dir, 'fifo.txt')]);
  fs.mkdirSync(path.join(dir, 'folder'));
  fs.symlinkSync('/etc/hostname', path.join(dir, 'outside.txt'));
  // Root reads every file whatever its mode: the server then runs as nobody.
  const asNobody = process.getuid?.() === 0 ? { uid: 65534, gid: 65534 } : {};
  server = spawn(process.execPath, [serverScript, dir, '0'], { stdio: ['ignore', 'pipe', 'pipe'], ...asNobody });
  server.stderr.resume();
  address = await new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`serve_web exited with ${code}`)));
    readline.createInterface({ input: server.stdout }).once('line', resolve);
  });
});
after(() => {
  server?.kill();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

// One answer with its whole body; a connection cut short rejects.
function get(urlPath) {
  return new Promise((resolve, reject) => {
    const req = http.get(new URL(address), { path: urlPath }, (res) => {
      const parts = [];
      res.on('data', (p) => parts.push(p));
      res.on('end', () => resolve({ status: res.statusCode, body: Buffer.concat(parts).toString() }));
      res.on('error', reject);
    });
    req.on('error', reject);
    req.setTimeout(5000, () => req.destroy(new Error(`${urlPath}: no answer in 5 s`)));
  });
}

async function stillServes() {
  const res = await get('/plain.txt');
  assert.equal(res.status, 200);
  assert.equal(res.body, BODY);
  assert.equal(server.exitCode, null, 'the server is still running');
}

test('files it cannot or must not send end their own answer, and the server goes on', async () => {
  const cases = [
    { what: 'a file it may not read', path: '/locked.txt', status: 500 },
    { what: 'a FIFO (it must not wait for a writer)', path: '/fifo.txt', status: 404 },
    { what: 'a folder', path: '/folder', status: 404 },
    { what: 'a link out of the folder', path: '/outside.txt', status: 404 },
    { what: 'a path out of the folder', path: '/../../etc/hostname', status: 404 },
    { what: 'a missing file', path: '/gone.txt', status: 404 },
    { what: 'a broken escape', path: '/%E0%A4%A.txt', status: 404 },
  ];
  for (const c of cases) {
    const res = await get(c.path);
    assert.equal(res.status, c.status, c.what);
    assert.ok(!res.body.includes('secret'), c.what);
    await stillServes();
  }
});

test('a file taken away and put back while it is asked for is sent whole or not found', async () => {
  const file = path.join(dir, 'churn.txt');
  const spare = path.join(dir, 'churn.new');
  fs.writeFileSync(file, BODY);
  let churning = true;
  const churn = (async () => {
    while (churning) {
      await fs.promises.rm(file, { force: true });
      await fs.promises.writeFile(spare, BODY);
      await fs.promises.rename(spare, file);
    }
  })();
  const seen = new Map();
  try {
    for (let round = 0; round < 30; round++) {
      const answers = await Promise.all(Array.from({ length: 10 }, () => get('/churn.txt')));
      for (const res of answers) {
        seen.set(res.status, (seen.get(res.status) ?? 0) + 1);
        if (res.status === 200) assert.equal(res.body.length, BODY.length);
      }
    }
  } finally {
    churning = false;
    await churn;
  }
  assert.deepEqual([...seen.keys()].filter((s) => s !== 200 && s !== 404), [], `answers: ${[...seen]}`);
  await stillServes();
});
