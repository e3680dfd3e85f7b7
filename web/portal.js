// A sample portal around the package build: the page functions the game looks up on its parent
// window, a coin wallet shared with the game, simulated ads and buttons that call into the game.
// portal.html?coins=N starts the wallet at N coins (else it keeps its balance in localStorage);
// ?ad_ms=N lets each simulated ad run N ms.
'use strict';

(() => {
  const GAME_MANAGER = '/';  // the game manager sits on the scene root
  const MESSAGE_TYPE = 'Room_Quest_1';
  const REWARD_COINS = 10;
  const NEW_VISITOR_COINS = 20;
  const WALLET_KEY = 'escape-portal-wallet';

  const params = new URLSearchParams(location.search);
  const adMs = /^\d+$/.test(params.get('ad_ms') ?? '') ? Number(params.get('ad_ms')) : 2000;
  const frame = document.getElementById('game');
  const logList = document.getElementById('log');
  const adPanel = document.getElementById('ad');

  // What the page shows, kept readable for scripts driving the page.
  const portal = (window.portal = { log: [], wallet: startingBalance(), ad: null });

  function startingBalance() {
    const asked = params.get('coins');
    if (asked !== null && /^\d+$/.test(asked)) return Number(asked);
    const kept = localStorage.getItem(WALLET_KEY);
    return kept !== null && /^\d+$/.test(kept) ? Number(kept) : NEW_VISITOR_COINS;
  }

  // kind: 'from-game' (a page function or host message), 'to-game' (a call into the game) or
  // 'portal' (the portal's own doing). `call` holds the page function and its arguments, or the
  // game method called with its argument and outcome.
  function note(kind, text, call = {}) {
    const at = new Date();
    portal.log.push({ kind, text, at: at.getTime(), ...call });
    const item = document.createElement('li');
    item.className = kind;
    const stamp = document.createElement('time');
    stamp.textContent = at.toTimeString().slice(0, 8);
    item.append(stamp, text);
    logList.append(item);
    logList.scrollTop = logList.scrollHeight;
  }

  function setWallet(coins) {
    portal.wallet = coins;
    localStorage.setItem(WALLET_KEY, String(coins));
    document.getElementById('wallet').textContent = String(coins);
  }

  function showProgress(fraction) {
    const percent = Math.round(Math.min(Math.max(fraction, 0), 1) * 100);
    document.getElementById('progress').textContent = String(percent);
    document.getElementById('progress-fill').style.width = `${percent}%`;
  }

  // The game's script object, once its page has defined it.
  function gameApi() {
    return new Promise((resolve, reject) => {
      const look = () => frame.contentWindow && frame.contentWindow.escapeGame;
      const loaded = () => (look() ? resolve(look()) : reject(new Error('the game page has no escapeGame')));
      const doc = frame.contentDocument;
      if (look() || (doc && doc.URL !== 'about:blank' && doc.readyState === 'complete')) {
        loaded();
        return;
      }
      frame.addEventListener('load', loaded, { once: true });
    });
  }

  async function callGame(method, arg) {
    const shown = `${method}(${arg === undefined ? '' : JSON.stringify(arg)})`;
    try {
      const game = await gameApi();
      await game.ready;
      const ok = game.call(GAME_MANAGER, method, arg);
      note('to-game', `${shown} -> ${ok ? 'ok' : 'refused'}`, { method, arg, ok });
      return ok;
    } catch (error) {
      note('portal', `${shown} failed: ${error.message}`);
      return false;
    }
  }

  // ---- simulated ads ---------------------------------------------------------------------------

  let audioPausedByPlayer = false;

  // An ad covers the game for adMs with the game's audio paused; `onWatched` runs only when it
  // plays to its end, not when the player closes it early.
  function showAd(title, onWatched) {
    if (portal.ad) endAd('replaced');
    const fill = document.getElementById('ad-fill');
    document.getElementById('ad-title').textContent = title;
    fill.style.transition = 'none';
    fill.style.width = '0';
    adPanel.hidden = false;
    void fill.offsetWidth;  // restart the bar's transition from empty
    fill.style.transition = `width ${adMs}ms linear`;
    fill.style.width = '100%';
    portal.ad = { title, onWatched, timer: setTimeout(() => endAd('watched'), adMs) };
    note('portal', `${title} started`);
    callGame('game_pause_status', 0);
  }

  function endAd(how) {
    const ad = portal.ad;
    if (!ad) return;
    clearTimeout(ad.timer);
    portal.ad = null;
    adPanel.hidden = true;
    note('portal', `${ad.title} ${how}`);
    if (!audioPausedByPlayer) callGame('game_pause_status', 1);
    if (how === 'watched' && ad.onWatched) ad.onWatched();
  }

  // After the portal's own buttons the keys go back to the game.
  const backToFrame = () => frame.focus();

  document.getElementById('ad-close').addEventListener('click', () => {
    endAd('closed');
    backToFrame();
  });

  // ---- what the game calls -----------------------------------------------------------------------

  // Host messages by name; the value is always text.
  const messages = {
    get_coins: () => callGame('android_coin_update', portal.wallet),
    pass_coins: (value) => {
      if (/^-?\d+$/.test(value)) setWallet(Number(value));
      else note('portal', `pass_coins: "${value}" is not a balance`);
    },
    game_progress: (value) => showProgress(Number(value)),
    // The player asks the portal for coins: the portal pays them for a watched video.
    Purchase: () => showAd('Rewarded video', () => {
      setWallet(portal.wallet + REWARD_COINS);
      callGame('android_coin_update', portal.wallet);
    }),
  };

  // Each page function is logged with its arguments, as the game passed them.
  function called(host, args = []) {
    note('from-game', `${host}(${args.map((a) => JSON.stringify(a)).join(', ')})`, { host, args });
  }

  window.gd_ad_fun = () => {
    called('gd_ad_fun');
    showAd('Advertisement');
    return '';
  };

  // The game has credited the reward itself (and reports it with pass_coins), so the video pays
  // nothing here.
  window.gd_RV_ad_fun = () => {
    called('gd_RV_ad_fun');
    showAd('Rewarded video');
    return '';
  };

  window.send_message_fun = (type, name, value) => {
    called('send_message_fun', [type, name, value]);
    if (type !== MESSAGE_TYPE) {
      note('portal', `ignored: the type is not ${MESSAGE_TYPE}`);
      return '';
    }
    const handle = messages[name];
    if (handle) handle(String(value));
    return '';
  };

  window.SyncFiles = () => {
    called('SyncFiles');
    return '';
  };

  // ---- what the portal calls -------------------------------------------------------------------

  document.getElementById('controls').addEventListener('click', (event) => {
    const button = event.target.closest('button[data-method]');
    if (!button) return;
    const method = button.dataset.method;
    const arg = button.dataset.arg === undefined ? undefined : Number(button.dataset.arg);
    if (method === 'game_pause_status') audioPausedByPlayer = arg === 0;
    callGame(method, arg);
    backToFrame();
  });

  const domain = document.getElementById('domain');
  domain.value = location.hostname;
  document.getElementById('send-domain').addEventListener('click', () => {
    callGame('vantor_call', domain.value);
    backToFrame();
  });

  setWallet(portal.wallet);
  note('portal', `portal ready, wallet ${portal.wallet} coins`);

  // The game runs as a package build; the portal's other address parameters (a log level, say)
  // pass on to it. Loaded last, so every page function above is there for its start.
  const gameQuery = new URLSearchParams(params);
  gameQuery.delete('coins');
  gameQuery.delete('ad_ms');
  gameQuery.set('package_build', '1');
  frame.src = `index.html?${gameQuery}`;
})();
