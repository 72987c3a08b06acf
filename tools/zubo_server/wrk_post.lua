-- wrk script: posts a device record, e.g.
--   wrk -t4 -c50 -d10s -s tools/zubo_server/wrk_post.lua "http://127.0.0.1:PORT/api/v1/ad-impression/?access_token=kiblo-eggs-dev-key"
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"device_id":"bench-device","email":"player@example.com","country_code":"US","region_code":"CA","year_of_birth":"2020","gender":"m","device_type":"Desktop","brand":"Unknow","manufacturer":"Unknow","os_system":"Linux","os_version":"Unknow","screen_resolution":"1280x720","game_store_id":"0","fb_token":"push-token","fb_topic":"Game"}'
