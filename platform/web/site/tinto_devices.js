// The phone's features for the game in the page (window.tintoDevices, called
// from the game's web backend): the camera through getUserMedia, the photo
// picker of an <input type=file>, the share sheet with files (a download
// where the browser has none), downloads with clear names, the clipboard,
// reminders shown by the service worker, the network check against the
// game's own address, and the service worker that keeps the game for
// offline play. tintoDevices.beforeStart resolves when the game may start:
// a version of the game fetched at an earlier visit is taken first (the
// page reloads into it once).
"use strict";

(function () {
  function answer(name, types, values) {
    if (window.Module && Module.tintoStarted) Module.ccall(name, null, types, values);
  }

  // ---- the service worker

  const hasWorker = "serviceWorker" in navigator && window.isSecureContext;

  function delay(ms) { return new Promise(function (resolve) { setTimeout(resolve, ms); }); }

  async function takeWaitingVersion() {
    if (!hasWorker) return;
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !navigator.serviceWorker.controller) return;
    // A page served by a worker that a newer one has just replaced (the last
    // tab closed as this one opened) is of the old version too.
    const outdated = !!registration.active && registration.active !== navigator.serviceWorker.controller;
    if (!registration.waiting && !outdated) return;
    // Once per few seconds at most, so a worker that will not take over
    // cannot keep the page reloading.
    const last = Number(sessionStorage.getItem("tinto-update-taken") || 0);
    if (Date.now() - last < 10000) return;
    sessionStorage.setItem("tinto-update-taken", String(Date.now()));
    console.log("tinto: starting the new version");
    const changed = new Promise(function (resolve) {
      navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true });
    });
    if (registration.waiting) {
      registration.waiting.postMessage("tinto-take-update");
      await Promise.race([changed, delay(5000)]);
    }
    location.reload();
    await new Promise(function () {});
  }

  // The worker is registered (and a new version looked for) once the game
  // runs, so its download does not compete with the game's own first load.
  function registerWorker() {
    if (!window.Module || !Module.tintoStarted) {
      setTimeout(registerWorker, 500);
      return;
    }
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("tinto: no offline play: " + error);
    });
  }

  if (hasWorker) {
    registerWorker();
    navigator.serviceWorker.addEventListener("message", function (event) {
      const message = event.data || {};
      if (message.tinto === "notification-click") {
        console.log("tinto: reminder opened: " + message.channel);
        answer("tinto_web_reminder_opened", ["string"], [String(message.channel || "")]);
      }
    });
  }

  // ---- the network: the browser's word and the game's own address

  let reachable = true;
  async function checkNetwork() {
    if (!navigator.onLine) {
      reachable = false;
      return;
    }
    try {
      const response = await fetch("index.html?tinto-online-check=" + Date.now(),
                                   { method: "HEAD", cache: "no-store" });
      reachable = response.ok;
    } catch (error) {
      reachable = false;
    }
  }
  window.addEventListener("online", checkNetwork);
  window.addEventListener("offline", function () { reachable = false; });
  setInterval(checkNetwork, 30000);
  checkNetwork();

  // ---- files: downloads and the share sheet

  function typeOf(path) {
    return /\.gif$/i.test(path) ? "image/gif" : /\.jpe?g$/i.test(path) ? "image/jpeg" : "image/png";
  }

  // "Tinto 2027-01-04 14.05.09.png", "Tinto timelapse 2027-01-04 14.05.09.gif"
  function clearName(path) {
    const d = new Date();
    const two = function (n) { return String(n).padStart(2, "0"); };
    const stamp = d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()) + " " +
                  two(d.getHours()) + "." + two(d.getMinutes()) + "." + two(d.getSeconds());
    const gif = /\.gif$/i.test(path);
    return "Tinto " + (gif ? "timelapse " : "") + stamp + (gif ? ".gif" : ".png");
  }

  function readFile(path) {
    try {
      return FS.readFile(path);
    } catch (error) {
      console.warn("tinto: cannot read " + path + ": " + error);
      return null;
    }
  }

  function download(path, name) {
    const bytes = readFile(path);
    if (!bytes) return;
    const url = URL.createObjectURL(new Blob([bytes], { type: typeOf(path) }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name || clearName(path);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 30000);
  }

  function shareFile(path, name) {
    const bytes = readFile(path);
    if (!bytes) return;
    const fileName = name || clearName(path);
    const file = new File([bytes], fileName, { type: typeOf(path) });
    if (navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: "Tinto" }).catch(function (error) {
        // The player closing the sheet is no failure; anything else falls
        // back to the download.
        if (error && error.name === "AbortError") return;
        console.warn("tinto: sharing failed (" + error + "); downloading instead");
        download(path, fileName);
      });
      return;
    }
    download(path, fileName);
  }

  // 1 when the text went to the clipboard.
  function shareText(text) {
    if (navigator.share && (!navigator.canShare || navigator.canShare({ text: text }))) {
      navigator.share({ text: text }).catch(function (error) {
        if (error && error.name !== "AbortError" && navigator.clipboard) navigator.clipboard.writeText(text);
      });
      return 0;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function (error) { console.warn("tinto: clipboard: " + error); });
      return 1;
    }
    return 0;
  }

  // ---- photos

  // Bigger files are not read: the game's decoder refuses them as it does
  // any file it cannot read.
  const largestPhoto = 64 * 1024 * 1024;

  function pickPhoto(id, accept) {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = accept || "image/*";
    input.style.display = "none";
    document.body.appendChild(input);
    let done = false;
    function finish(path) {
      if (done) return;
      done = true;
      input.remove();
      answer("tinto_web_photo_picked", ["number", "string"], [id, path]);
    }
    input.addEventListener("change", async function () {
      const file = input.files && input.files[0];
      if (!file) return finish("");
      let bytes = new Uint8Array(0);
      if (file.size <= largestPhoto) {
        try {
          bytes = new Uint8Array(await file.arrayBuffer());
        } catch (error) {
          console.warn("tinto: cannot read the photo: " + error);
        }
      } else {
        console.warn("tinto: the photo is " + file.size + " bytes; not read");
      }
      const extension = (/\.([A-Za-z0-9]{1,5})$/.exec(file.name) || [null, "img"])[1].toLowerCase();
      const folder = "/tmp/photos";
      try { FS.mkdir(folder); } catch (error) {}
      const path = folder + "/photo-" + id + "." + extension;
      FS.writeFile(path, bytes);
      finish(path);
    });
    input.addEventListener("cancel", function () { finish(""); });
    input.click();
  }

  // ---- the camera

  const camera = {
    allowed: false,
    cameras: "",  // "ID\tfront|back" lines
    stream: null,
    video: null,
    canvas: null,
    context: null,
    serial: 0,
  };

  function facingOf(device) {
    if (/front|user|face|selfie/i.test(device.label)) return "front";
    return "back";
  }

  async function listCameras() {
    try {
      const devices = await navigator.mediaDevices.enumerateDevices();
      camera.cameras = devices.filter(function (d) { return d.kind === "videoinput" && d.deviceId; })
          .map(function (d) { return d.deviceId + "\t" + facingOf(d); }).join("\n");
    } catch (error) {
      camera.cameras = "";
    }
  }

  const hasCamera = !!(navigator.mediaDevices && navigator.mediaDevices.getUserMedia);
  if (hasCamera && navigator.permissions && navigator.permissions.query) {
    navigator.permissions.query({ name: "camera" }).then(function (status) {
      camera.allowed = status.state === "granted";
      if (camera.allowed) listCameras();
    }).catch(function () {});
  }

  function stopCamera() {
    if (camera.stream) camera.stream.getTracks().forEach(function (track) { track.stop(); });
    camera.stream = null;
    if (camera.video) camera.video.srcObject = null;
    camera.serial = 0;
  }

  function countFrames() {
    const video = camera.video;
    if (video.requestVideoFrameCallback) {
      const next = function () {
        if (!camera.stream) return;
        camera.serial += 1;
        video.requestVideoFrameCallback(next);
      };
      video.requestVideoFrameCallback(next);
    } else {
      video.ontimeupdate = function () { if (camera.stream) camera.serial += 1; };
    }
  }

  const cameraApi = {
    granted: function () { return camera.allowed; },
    // Opening the camera once is the browser's way of asking the player. A
    // device with no camera at all refuses nothing: the create screen opens
    // without one and offers the gallery, as on a computer without a webcam.
    ask: function (id) {
      if (!hasCamera) {
        camera.allowed = true;
        setTimeout(function () { answer("tinto_web_permission_answered", ["number", "number"], [id, 1]); });
        return;
      }
      navigator.mediaDevices.getUserMedia({ video: true, audio: false }).then(async function (stream) {
        stream.getTracks().forEach(function (track) { track.stop(); });
        camera.allowed = true;
        await listCameras();
        answer("tinto_web_permission_answered", ["number", "number"], [id, 1]);
      }).catch(function (error) {
        if (error.name === "NotFoundError" || error.name === "OverconstrainedError") {
          console.log("tinto: the device has no camera");
          camera.allowed = true;
          camera.cameras = "";
          answer("tinto_web_permission_answered", ["number", "number"], [id, 1]);
          return;
        }
        console.log("tinto: the camera is refused: " + error.name);
        answer("tinto_web_permission_answered", ["number", "number"], [id, 0]);
      });
    },
    list: function () { return camera.cameras; },
    play: function (deviceId, fps) {
      stopCamera();
      if (!camera.video) {
        camera.video = document.createElement("video");
        camera.video.muted = true;
        camera.video.playsInline = true;
      }
      const wanted = { video: { deviceId: { exact: deviceId }, frameRate: { ideal: fps || 30 },
                                width: { ideal: 640 }, height: { ideal: 480 } }, audio: false };
      navigator.mediaDevices.getUserMedia(wanted).then(function (stream) {
        camera.stream = stream;
        camera.video.srcObject = stream;
        countFrames();
        return camera.video.play();
      }).catch(function (error) {
        console.warn("tinto: the camera did not start: " + error);
        stopCamera();
      });
    },
    stop: stopCamera,
    frame: function () { return camera.stream && camera.video.videoWidth > 0 ? camera.serial : 0; },
    width: function () { return camera.stream && camera.video ? camera.video.videoWidth : 0; },
    height: function () { return camera.stream && camera.video ? camera.video.videoHeight : 0; },
    // The latest frame, RGBA with its top row first, drawn at its own size.
    read: function (width, height) {
      if (!camera.stream || camera.serial === 0) return null;
      if (!camera.canvas || camera.canvas.width !== width || camera.canvas.height !== height) {
        camera.canvas = new OffscreenCanvas(width, height);
        camera.context = camera.canvas.getContext("2d", { willReadFrequently: true });
      }
      camera.context.drawImage(camera.video, 0, 0, width, height);
      return { serial: camera.serial, data: camera.context.getImageData(0, 0, width, height).data };
    },
  };

  // ---- reminders

  function showReminder(title, text, channel, id) {
    if (!hasWorker || !("Notification" in window) || Notification.permission !== "granted") {
      console.log("tinto: reminder not shown (notifications are not allowed): " + title);
      return;
    }
    navigator.serviceWorker.ready.then(function (registration) {
      return registration.showNotification(title, {
        body: text, tag: "tinto-" + id, icon: "icon-192.png", data: { channel: channel },
      });
    }).then(function () {
      console.log("tinto: reminder shown: " + channel);
    }).catch(function (error) {
      console.warn("tinto: reminder not shown: " + error);
    });
  }

  // The player is asked about reminders once a picture is finished, from a
  // tap (the moment a reminder of new pictures makes sense), once a visit.
  let askedReminders = false;
  function finishedAPicture() {
    try {
      const prefs = new TextDecoder().decode(FS.readFile("/data/Tinto/prefs.txt"));
      const done = /^i CountDonePictures=(\d+)$/m.exec(prefs);
      return !!done && Number(done[1]) > 0;
    } catch (error) {
      return false;
    }
  }
  document.addEventListener("pointerup", function () {
    if (askedReminders || !hasWorker || !("Notification" in window)) return;
    if (Notification.permission !== "default" || !window.Module || !Module.tintoStarted) return;
    if (!finishedAPicture()) return;
    askedReminders = true;
    Notification.requestPermission().catch(function () {});
  });

  window.tintoDevices = {
    beforeStart: takeWaitingVersion().catch(function (error) {
      console.warn("tinto: " + error);
    }),
    reachable: function () { return reachable; },
    camera: cameraApi,
    pickPhoto: pickPhoto,
    shareFile: shareFile,
    shareText: shareText,
    download: download,
    showReminder: showReminder,
    clearName: clearName,
  };
})();
