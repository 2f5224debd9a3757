// SPDX-FileCopyrightText: The VorrelDataCore authors
// SPDX-License-Identifier: MIT

import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after } from 'node:test';

import { Client } from '../lib/client.js';
import { play, run, startServer, test } from './support.js';

const scratch = mkdtempSync(path.join(tmpdir(), 'devserver-'));
after(() => rmSync(scratch, { recursive: true }));

test('wrong arguments are explained and end the program with 2', async () => {
  const wrong = [
    [], ['--port', '0'], ['--port', 'x', '--db', 'a'], ['--port', '65536', '--db', 'a'],
    ['--port', '0', '--db', 'A'], ['--port', '0', '--db', 'a', '--user', 'u'],
    ['--port', '0', '--db', 'a', '--other'], ['--port', '0', '--db', 'a', 'extra'],
  ];
  for (const args of wrong) {
    const { code, stdout, stderr } = await run('server.js', ...args);
    assert.deepEqual([code, stdout], [2, ''], args.join(' '));
    assert.match(stderr, /Usage: server\.js/);
  }
});

test('a port in use ends the program with a message', async (t) => {
  const server = await startServer(t);
  const { code, stderr } = await run('server.js', '--port', String(server.port), '--db', 'a');
  assert.equal(code, 1);
  assert.match(stderr, /Cannot listen on port/);
});

test('signals end the server cleanly, and a folder keeps its databases', async (t) => {
  const disk = path.join(scratch, 'disk');
  const first = await startServer(t, '--disk', disk);
  await play(first.client, [
    ['PUT', '/a', { body: { x: 1, _attachments: { f: { data: 'aGk=' } } } }, 201],
    ['PUT', '/../other%2Fone', {}, 201],
    ['PUT', '/../gone', {}, 201],
    ['DELETE', '/../gone', {}, 200],
  ]);
  assert.equal(await first.stop('SIGTERM'), 0);
  const second = await startServer(t, '--disk', disk);
  await play(second.client, [
    ['GET', '/a?attachments=true', {}, 200, { x: 1, _attachments: { f: { data: 'aGk=' } } }],
    ['GET', '/../_all_dbs', {}, 200, ['other/one', 'test']],
    ['GET', '/../other%2Fone', {}, 200, { doc_count: 0 }],
  ]);
  assert.equal(await second.stop('SIGINT'), 0);
});

test('content is filled in once, updated where it differs, and faults are reported', async (t) => {
  const content = path.join(scratch, 'database');
  cpSync(fileURLToPath(new URL('../../database', import.meta.url)), content, { recursive: true });
  writeFileSync(path.join(content, 'sample', 'extra.json'), '[{ "_id": "sample.extra", "x": 1 }]');
  const server = await startServer(t, '--user', 'me', '--pass', 'secret');
  const address = server.address.replace('//', '//me:secret@').replace(/test$/, 'filled');
  const fill = async (...options) => {
    const { code, stdout, stderr } = await run('fill.js', ...options, address, content);
    assert.equal(stderr, '');
    assert.equal(code, 0);
    assert.match(stdout, /^Filled filled: \d+ documents\n$/);
  };
  await fill();
  await fill();
  writeFileSync(path.join(content, 'sample', 'extra.json'), '[{ "_id": "sample.extra", "x": 2 }]');
  await fill();
  const client = new Client(address);
  const { rows } = await client.expect('GET', '/_all_docs');
  for (const { id, value } of rows)
    assert.match(value.rev, id === 'sample.extra' ? /^2-/ : /^1-/);
  await fill('--count', '2500');
  assert.equal((await client.expect('GET', '')).doc_count, 2501); // with the design document
  const { name } = await client.expect('GET', '/sample.product.deck-chair-2');
  assert.equal(name.items.en, 'Deck chair Moor 2');
  const faults = [
    [address.replace('secret', 'other'), /HTTP status 401, unauthorized/],
    ['http://127.0.0.1:1/x', /ECONNREFUSED/],
    ['http://me:secret@127.0.0.1', /has to be/],
    ['nonsense', /not a URL/],
  ];
  for (const [wrong, reason] of faults) {
    const { code, stdout, stderr } = await run('fill.js', wrong);
    assert.equal(code, 1);
    assert.match(stderr, reason);
    assert.doesNotMatch(stdout + stderr, /secret/);
  }
});
